#include "data/filesafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace filesafety {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

std::filesystem::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString qtPath(const std::filesystem::path &path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
#endif
}

struct Protected {
    std::mutex mutex;
    QStringList paths; // absolute; one entry per living ProtectedInput
};

Protected &protectedInputs()
{
    static Protected p;
    return p;
}

// Whether a and b name the same file: the same device and inode (or file index), which also
// covers symbolic and hard links.
bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    return std::filesystem::equivalent(fsPath(a), fsPath(b), error) && !error;
}

// path as a write reaches it: absolute, every symbolic link followed (to a file that need not
// exist yet), and canonical as far as it exists.
std::filesystem::path writtenPath(const QString &path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path p = fs::absolute(fsPath(path), error);
    // As many links as the system follows before it gives up.
    for (int i = 0; i < 40 && fs::is_symlink(p, error); ++i) {
        const fs::path target = fs::read_symlink(p, error);
        if (error)
            break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    const fs::path canonical = fs::weakly_canonical(p, error);
    return error ? p.lexically_normal() : canonical;
}

// Large enough that writing stays fast, small enough that a failure is seen at once.
constexpr int kBlock = 1 << 20;

} // namespace

QString inputProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no existe");
    if (info.isDir())
        return QStringLiteral("es una carpeta, no un archivo");
    // QFileInfo follows links: a link to a named pipe or a device is neither a file nor a folder.
    if (!info.isFile())
        return QStringLiteral("no es un archivo regular (es una tubería, un dispositivo o un "
                              "enchufe) y no se lee");
    return QString();
}

bool sameOutput(const QString &a, const QString &b)
{
    return sameFile(a, b) || writtenPath(a) == writtenPath(b);
}

ProtectedInput::ProtectedInput(const QString &path)
    : path_(QFileInfo(path).absoluteFilePath())
{
    Protected &p = protectedInputs();
    const std::lock_guard<std::mutex> lock(p.mutex);
    p.paths << path_;
}

ProtectedInput::~ProtectedInput()
{
    Protected &p = protectedInputs();
    const std::lock_guard<std::mutex> lock(p.mutex);
    p.paths.removeOne(path_);
}

void checkOutputTarget(const QString &path)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw FileWriteError(QStringLiteral("la carpeta no existe: \"%1\"").arg(native(folder)));
    if (target.isSymLink()) {
        // A write follows the link, also to a file that does not exist yet.
        const QFileInfo reached(qtPath(writtenPath(path)));
        if (!QFileInfo(reached.absolutePath()).isDir()) {
            throw FileWriteError(QStringLiteral("la carpeta no existe: \"%1\" (\"%2\" es un enlace "
                                                "a \"%3\")")
                                     .arg(native(reached.absolutePath()), native(path),
                                         native(target.symLinkTarget())));
        }
    }
    if (target.isDir())
        throw FileWriteError(QStringLiteral("\"%1\" es una carpeta").arg(native(path)));
    if (target.exists() && !target.isFile()) {
        throw FileWriteError(QStringLiteral("\"%1\" no es un archivo regular (es un dispositivo, "
                                            "una tubería o un enchufe) y no se reemplaza")
                                 .arg(native(path)));
    }
    QStringList inputs;
    {
        Protected &p = protectedInputs();
        const std::lock_guard<std::mutex> lock(p.mutex);
        inputs = p.paths;
    }
    const QString canonical = target.canonicalFilePath();
    for (const QString &input : inputs) {
        if ((!canonical.isEmpty() && canonical == QFileInfo(input).canonicalFilePath())
            || sameFile(path, input)) {
            throw FileWriteError(QStringLiteral("\"%1\" es la base de datos abierta \"%2\"; no se "
                                                "escribe sobre ella")
                                     .arg(native(path), native(input)));
        }
    }
}

AtomicFile::AtomicFile(const QString &path)
    : file_(path)
{
    checkOutputTarget(path);
    // Unbuffered: every block reaches the system at once, so that its failure is seen here and
    // not lost in a buffer emptied when the file is closed.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo(folder).isWritable())
            throw FileWriteError(QStringLiteral("no hay permiso para escribir en la carpeta \"%1\"")
                                     .arg(native(folder)));
        throw FileWriteError(QStringLiteral("no se puede crear el archivo (detalle técnico: %1)")
                                 .arg(file_.errorString()));
    }
    pending_.reserve(kBlock);
}

AtomicFile::~AtomicFile()
{
    if (file_.isOpen())
        file_.cancelWriting(); // the destructor then removes the temporary file
}

void AtomicFile::write(const char *data, qint64 size)
{
    pending_.append(data, static_cast<int>(size));
    if (pending_.size() >= kBlock)
        flushPending();
}

void AtomicFile::flushPending()
{
    qint64 done = 0;
    while (done < pending_.size()) {
        const qint64 written = file_.write(pending_.constData() + done, pending_.size() - done);
        if (written <= 0)
            fail();
        done += written;
        written_ += written;
    }
    pending_.clear();
}

void AtomicFile::fail()
{
    const QString reason = file_.errorString();
    file_.cancelWriting();
    // A full disk, or a size limit, which the system may report as a short write.
    throw FileWriteError(QStringLiteral("la escritura se interrumpió tras %1 bytes; puede que el "
                                        "disco esté lleno (%2)")
                             .arg(written_)
                             .arg(reason));
}

void AtomicFile::commit()
{
    flushPending();
    if (!file_.flush() || !file_.commit()) {
        const QString reason = file_.errorString();
        throw FileWriteError(QStringLiteral("error al escribir el archivo; puede que el disco esté "
                                            "lleno (%1)")
                                 .arg(reason));
    }
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace filesafety
