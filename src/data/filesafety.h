#pragma once

#include "data/error.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <stdexcept>

// Files that the application reads and writes, guarded in one place: an input is read only when
// it is a regular file (a named pipe would block for ever in open(), a device never ends); an
// output never replaces the open database nor anything but a regular file, and is written whole
// or not at all.

// A write that failed; what() is the reason in Spanish, without the file's name.
class FileWriteError : public Error {
public:
    using Error::Error;
};

namespace filesafety {

// Why path cannot be read as an input file (missing, a folder, a named pipe, a device...); empty
// when it is a regular file, directly or through symbolic links.
QString inputProblem(const QString &path);

// While it lives, no output may be written over the file at path (the open database): it is
// recognised by its path after resolving links, or as the same file on the same device.
class ProtectedInput {
public:
    explicit ProtectedInput(const QString &path);
    ~ProtectedInput();
    ProtectedInput(const ProtectedInput &) = delete;
    ProtectedInput &operator=(const ProtectedInput &) = delete;

private:
    QString path_;
};

// Throws FileWriteError when path may not be written: its folder is missing, it is a folder, it
// exists but is not a regular file (after resolving links: a device, a named pipe), or it is a
// protected input.
void checkOutputTarget(const QString &path);

// Whether writing to a and to b would write the same file: the same existing file (by name,
// symbolic link or hard link), or the same new one (by name after resolving links, a link that
// points nowhere included, as a write through it would follow it).
bool sameOutput(const QString &a, const QString &b);

// A file written whole or not at all: after checkOutputTarget, the bytes go to a temporary file
// in the target's folder, every write checked as it is made; commit() then renames it over the
// target. Destroyed without commit() (a failure), the temporary file is removed and the target
// is left as it was.
class AtomicFile {
public:
    explicit AtomicFile(const QString &path); // throws FileWriteError
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    void write(const char *data, qint64 size); // throws FileWriteError
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    void commit(); // throws FileWriteError

private:
    void flushPending();
    [[noreturn]] void fail();

    QSaveFile file_;
    QByteArray pending_; // written in large blocks, each one checked
    qint64 written_ = 0;
};

// Writes bytes to path as AtomicFile does. Throws FileWriteError; path is then left as it was.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace filesafety

using filesafety::writeFileAtomically;
