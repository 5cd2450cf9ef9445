#include "data/diagnostics.h"

#include <cstdio>

namespace diagnostics {

namespace {
std::function<void(const QString &)> &listener()
{
    static std::function<void(const QString &)> current;
    return current;
}
} // namespace

void reportFailure(const QString &message)
{
    QString line = message;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "voranzev: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    if (listener())
        listener()(line);
}

void setFailureListener(std::function<void(const QString &)> l)
{
    listener() = std::move(l);
}

} // namespace diagnostics
