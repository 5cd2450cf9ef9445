#pragma once

#include <QString>

#include <exception>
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

// What a failure says: the message of an Error, the text of any other exception.
inline QString messageOf(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const Error *>(&failure))
        return error->message();
    return QString::fromUtf8(failure.what());
}
