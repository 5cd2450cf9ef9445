#pragma once

#include <QString>

#include <memory>

class QIODevice;
class QTemporaryDir;

// The one place that speaks to the system about files directly (everything else goes through the
// toolkit and the standard library): a file to compose an output in that no one else can reach,
// and what a polite stop of the application removes before it ends.

// A file in which a library that writes by name (the workbook library) composes an output,
// before its bytes are copied to their place. No other user can reach or replace it: where the
// system allows, it has no name at all (it goes with its last descriptor, also when the
// application is stopped); elsewhere it lives in a folder of its own that only its owner may
// enter, both removed when it goes or when a signal stops the application (see
// installStopCleanup). Throws FileWriteError.
class ComposingFile {
public:
    // folder: where it takes its room (the target's folder, so that a full disk is seen there);
    // suffix: of its name, for a library that reads it (".xlsx").
    ComposingFile(const QString &folder, const QString &suffix);
    ~ComposingFile();
    ComposingFile(const ComposingFile &) = delete;
    ComposingFile &operator=(const ComposingFile &) = delete;

    // The name by which the library opens it (for writing, then perhaps for reading).
    const QString &path() const { return path_; }
    // Whether it has no name of its own in any folder.
    bool anonymous() const { return descriptor_ >= 0; }
    // Reads what was written into it, from its start; the device lives as long as this does.
    QIODevice &reader();

private:
    int descriptor_ = -1; // of the file without a name
    QString path_;
    std::unique_ptr<QTemporaryDir> folder_; // of the named file
    std::unique_ptr<QIODevice> reader_;
    int registered_ = -1; // the folder's place among what a stop removes
    int registeredFile_ = -1; // the file's
};

// From now on, when SIGTERM, SIGINT or SIGHUP (where the system has them) stop the application,
// the temporary files that it is composing are removed first; it then ends as the signal asks
// (the status that the signal gives). Call once, early in main().
void installStopCleanup();

// Marks path (a file, or a folder removed after the files) as one to remove on such a stop;
// answers its place for forgetTemporary, or -1 when there is no room (it is then not removed).
int rememberTemporary(const QString &path, bool folder = false);
void forgetTemporary(int place);
