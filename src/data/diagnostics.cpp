#include "data/diagnostics.h"

#include <QtGlobal>

#include <cstdio>
#include <exception>
#include <new>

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

bool runAction(const QString &what, const std::function<void()> &action)
{
    QString reason;
    try {
        action();
        return true;
    } catch (const std::bad_alloc &) {
        reason = QStringLiteral("no hubo memoria suficiente; la acción se abandonó");
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("error desconocido; la acción se abandonó");
    }
    reportFailure(what.isEmpty() ? reason : what + QStringLiteral(": ") + reason);
    return false;
}

void quietToolkitMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtCriticalMsg && type != QtFatalMsg)
            return;
        QString line = message;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(
            stderr, "voranzev: error del sistema gráfico: %s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
    });
}

void setFailureListener(std::function<void(const QString &)> l)
{
    listener() = std::move(l);
}

} // namespace diagnostics
