/*
 * Reduces messages to one printable line and delivers them to standard error, to a window's
 * Reporter, or to both. Free functions take any object and climb its parents to find the Reporter.
 * Failures go to standard error with or without one, while news of a finished action is dropped
 * when there is none.
 */
#include "data/diagnostics.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <exception>
#include <new>

namespace diagnostics {

namespace {

// text with every control character, and half of a surrogate pair (which no encoding writes),
// as \uXXXX; stops before the piece that would make it longer than maximum, and then ends it with
// "…".
QString escaped(QStringView text, qsizetype maximum)
{
    QString out;
    // Taking the minimum first keeps the + 1 from overflowing when maximum is the largest
    // qsizetype.
    out.reserve(std::min(text.size(), maximum) + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString piece;
        // A valid pair travels as one piece, so the limit cannot split it.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            piece = text.mid(i, 2).toString();
            ++i;
        } else if (c.category() == QChar::Other_Control || c.isSurrogate()) {
            piece = QStringLiteral("\\u")
                + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        } else {
            piece = c;
        }
        // Length is counted after escaping: with 195 characters out and a maximum of 200, a
        // six-character escape is left out whole. The ellipsis comes on top of maximum.
        if (out.size() + piece.size() > maximum) {
            out += QChar(0x2026);
            break;
        }
        out += piece;
    }
    return out;
}

QString oneLine(QString message)
{
    message.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return escaped(message, std::numeric_limits<qsizetype>::max());
}

Reporter *reporterOf(const QObject *context)
{
    for (const QObject *o = context; o; o = o->parent()) {
        // Direct children only, so an outer object does not pick up a Reporter that belongs to
        // something nested deeper. A null context skips the loop.
        if (auto *reporter = o->findChild<Reporter *>(QString(), Qt::FindDirectChildrenOnly))
            return reporter;
    }
    return nullptr;
}

} // namespace

QString quotable(QStringView text)
{
    return escaped(text, kQuotedLength);
}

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
    // report() writes to standard error itself, so either branch writes the line just once.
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
    // The handler serves the whole process. Qt still ends the program after a fatal message once
    // this returns.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtCriticalMsg && type != QtFatalMsg)
            return;
        writeLine(QStringLiteral("error del sistema gráfico: ") + message);
    });
}

} // namespace diagnostics
