#pragma once

#include <QString>

#include <exception>
#include <new>
#include <stdexcept>

// The one kind of failure that the application's own code throws: a message in Spanish, one
// line, for standard error and the status bar. Kinds of failure that a caller tells apart (a
// database that cannot be read, a file that cannot be written, ...) derive from it.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString &message() const { return message_; }

private:
    QString message_;
};

// What a failure says, in Spanish: the message of an Error; for a failure of the standard
// library, what it means to the user, its own English text only as a detail.
inline QString messageOf(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const Error *>(&failure))
        return error->message();
    // A container asked for more than it can hold is a lack of memory too.
    if (dynamic_cast<const std::bad_alloc *>(&failure)
        || dynamic_cast<const std::length_error *>(&failure))
        return QStringLiteral("no hay memoria suficiente");
    return QStringLiteral("fallo interno (detalle técnico: %1)")
        .arg(QString::fromUtf8(failure.what()));
}
