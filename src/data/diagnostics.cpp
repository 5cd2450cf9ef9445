#include "data/diagnostics.h"

#include <QtGlobal>

#include <cstdio>
#include <exception>
#include <new>

namespace diagnostics {

namespace {

QString oneLine(QString message)
{
    return message.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

Reporter *reporterOf(const QObject *context)
{
    for (const QObject *o = context; o; o = o->parent()) {
        if (auto *reporter = o->findChild<Reporter *>(QString(), Qt::FindDirectChildrenOnly))
            return reporter;
    }
    return nullptr;
}

} // namespace

void writeLine(const QString &message)
{
    std::fprintf(stderr, "voranzev: %s\n", oneLine(message).toLocal8Bit().constData());
    std::fflush(stderr);
}

Reporter::Reporter(QObject *window)
    : QObject(window)
{
}

void Reporter::report(const QString &message)
{
    writeLine(message);
    emit reported(oneLine(message));
}

void reportFailure(const QObject *context, const QString &message)
{
    if (Reporter *reporter = reporterOf(context))
        reporter->report(message);
    else
        writeLine(message);
}

void Reporter::tell(const QString &message)
{
    emit told(oneLine(message));
}

void tell(const QObject *context, const QString &message)
{
    if (Reporter *reporter = reporterOf(context))
        reporter->tell(message);
}

void reportFailure(const QString &message)
{
    writeLine(message);
}

void quietToolkitMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtCriticalMsg && type != QtFatalMsg)
            return;
        writeLine(QStringLiteral("error del sistema gráfico: ") + message);
    });
}

} // namespace diagnostics
