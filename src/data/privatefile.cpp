#include "data/privatefile.h"

#include "data/filesafety.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <cstring>

#ifdef Q_OS_WIN
#include <direct.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// What a stop removes, kept where a signal handler may read it: fixed room, no allocation, no
// lock. A slot is free, being written, or holds the path of a file or of a folder.
enum SlotState : int { Free, Writing, HoldsFile, HoldsFolder };
constexpr int kSlots = 64;
constexpr size_t kPathBytes = 4096;

struct Slot {
    std::atomic<int> state { Free };
    char path[kPathBytes];
};

Slot temporaries[kSlots];

void removeAll(SlotState kind)
{
    for (Slot &slot : temporaries) {
        if (slot.state.load(std::memory_order_acquire) != kind)
            continue;
#ifdef Q_OS_WIN
        if (kind == HoldsFile)
            _unlink(slot.path);
        else
            _rmdir(slot.path);
#else
        if (kind == HoldsFile)
            unlink(slot.path);
        else
            rmdir(slot.path);
#endif
    }
}

extern "C" void stopCleanly(int signal)
{
    // Only what a signal handler may do: remove the files, then the folders that held them, and
    // end as the signal asks (its handler is the default one again by now).
    removeAll(HoldsFile);
    removeAll(HoldsFolder);
#ifdef Q_OS_WIN
    std::signal(signal, SIG_DFL);
#endif
    std::raise(signal);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

int rememberTemporary(const QString &path, bool folder)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (size_t(bytes.size()) >= kPathBytes)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        if (!temporaries[i].state.compare_exchange_strong(expected, Writing))
            continue;
        std::memcpy(temporaries[i].path, bytes.constData(), size_t(bytes.size()) + 1);
        temporaries[i].state.store(folder ? HoldsFolder : HoldsFile, std::memory_order_release);
        return i;
    }
    return -1;
}

void forgetTemporary(int place)
{
    if (place >= 0 && place < kSlots)
        temporaries[place].state.store(Free, std::memory_order_release);
}

void installStopCleanup()
{
#ifdef Q_OS_WIN
    for (int signal : { SIGTERM, SIGINT })
        std::signal(signal, stopCleanly);
#else
    struct sigaction action { };
    action.sa_handler = stopCleanly;
    sigemptyset(&action.sa_mask);
    // Once: the signal raised again at the handler's end then stops the application.
    action.sa_flags = SA_RESETHAND;
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaction(signal, &action, nullptr);
#endif
}

ComposingFile::ComposingFile(const QString &folder, const QString &suffix)
{
#ifdef O_TMPFILE
    // A file without a name, opened again by the library through the descriptor's own name: no
    // one can put anything in its place, and nothing of it outlives the application.
    const int fd
        = open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const QString own = QStringLiteral("/proc/self/fd/%1").arg(fd);
        if (access(QFile::encodeName(own).constData(), W_OK) == 0) {
            descriptor_ = fd;
            path_ = own;
            return;
        }
        close(fd);
    }
#endif
    // Elsewhere, a folder that only its owner may enter (made so, atomically, by the system).
    folder_ = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.voranzev-XXXXXX"));
    if (!folder_->isValid())
        throw FileWriteError(QStringLiteral("no se puede crear un archivo temporal en \"%1\": %2")
                                 .arg(native(folder), folder_->errorString()));
    path_ = folder_->filePath(QStringLiteral("libro") + suffix);
    registered_ = rememberTemporary(folder_->path(), true);
    registeredFile_ = rememberTemporary(path_);
}

ComposingFile::~ComposingFile()
{
    reader_.reset();
    if (descriptor_ >= 0) {
#ifndef Q_OS_WIN
        close(descriptor_);
#endif
    }
    if (folder_) {
        QFile::remove(path_);
        folder_.reset();
    }
    forgetTemporary(registeredFile_);
    forgetTemporary(registered_);
}

QIODevice &ComposingFile::reader()
{
    auto file = std::make_unique<QFile>();
    bool opened = false;
    if (descriptor_ >= 0) {
#ifndef Q_OS_WIN
        lseek(descriptor_, 0, SEEK_SET);
#endif
        opened = file->open(descriptor_, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    } else {
        file->setFileName(path_);
        opened = file->open(QIODevice::ReadOnly);
    }
    if (!opened)
        throw FileWriteError(QStringLiteral("no se puede leer el libro XLSX compuesto: %1")
                                 .arg(file->errorString()));
    reader_ = std::move(file);
    return *reader_;
}
