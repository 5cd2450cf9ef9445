// The desktop integration and the Debian package: what `cmake --install` puts in place passes the
// desktop-entry and AppStream validators, its manual page reads clean and says every option of
// --help, and the package that cpack makes, unpacked into a temporary root, holds an application
// that starts from any folder on a database given to it.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString kAppId = QStringLiteral(VORANZEV_APP_ID);

struct Result {
    int exitCode = -1; // -1 when the program could not run or did not end in time
    QString out;
    QString err;
};

// Runs program to its end (at most timeoutMs), optionally in another folder.
Result run(const QString &program, const QStringList &arguments,
    const QString &workingDir = QString(), int timeoutMs = 300000)
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, arguments);
    Result r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not end in time: ") + program;
    } else if (p.exitStatus() == QProcess::NormalExit) {
        r.exitCode = p.exitCode();
    }
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err += QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The keys of the [Desktop Entry] group of a desktop file.
QHash<QString, QString> desktopEntry(const QString &path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

// Every file below dir, as paths relative to it.
QStringList filesBelow(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// What an installation must hold below its prefix (bin/, share/).
QStringList expectedFiles()
{
    QStringList files { "bin/voranzev", "bin/make-sample-db",
        "share/applications/" + kAppId + ".desktop",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/metainfo/" + kAppId + ".metainfo.xml" };
    for (int size : { 48, 128, 256 })
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    // The data files of resources/ (not its desktop/ folder), where the application looks.
    for (const QString &name :
        QDir(QStringLiteral(VORANZEV_SOURCE_DIR "/resources")).entryList(QDir::Files))
        files << QStringLiteral("share/voranzev/") + name;
    files << QStringLiteral("share/voranzev/ejemplo.sqlite"); // written at build time
    // The user's guide and its pictures, taken at build time.
    files << QStringLiteral("share/voranzev/guia/guia.md");
    for (const char *picture : { "bienvenida", "ventana-principal", "lista-paises", "ficha",
             "concordancia", "panel-analisis" })
        files << QStringLiteral("share/voranzev/guia/%1.png").arg(QLatin1String(picture));
    // The manual page, in Spanish, as the Spanish and as the default one.
    files << QStringLiteral("share/man/man1/voranzev.1.gz")
          << QStringLiteral("share/man/es/man1/voranzev.1.gz");
    files.sort();
    return files;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installedFiles();
    void desktopEntry();
    void appstreamMetadata();
    void manualPage();
    void debianPackage();

private:
    QTemporaryDir prefix;
};

void TestDesktop::initTestCase()
{
    QVERIFY(prefix.isValid());
    const Result install = run(QStringLiteral(VORANZEV_CMAKE),
        { "--install", VORANZEV_BUILD_DIR, "--prefix", prefix.path() });
    QVERIFY2(install.exitCode == 0, qPrintable(install.err));
}

void TestDesktop::installedFiles()
{
    QCOMPARE(filesBelow(prefix.path()), expectedFiles());
    // The PNG icons are the drawing at their size, not empty squares.
    for (int size : { 48, 128, 256 }) {
        const QImage png(prefix.filePath(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
        QCOMPARE(png.size(), QSize(size, size));
        QVERIFY(png.hasAlphaChannel());
        QCOMPARE(qAlpha(png.pixel(0, 0)), 0); // a round icon: transparent corners
        const QColor centre = png.pixelColor(size / 2, size / 2);
        QCOMPARE(centre.alpha(), 255);
    }
}

void TestDesktop::desktopEntry()
{
    const QString file = prefix.filePath("share/applications/" + kAppId + ".desktop");
    const QHash<QString, QString> keys = ::desktopEntry(file);
    QCOMPARE(keys.value("Type"), QStringLiteral("Application"));
    QCOMPARE(keys.value("Exec"), QStringLiteral("voranzev %f"));
    QCOMPARE(keys.value("Icon"), kAppId);
    QCOMPARE(keys.value("Categories"), QStringLiteral("Education;Science;"));
    QVERIFY(keys.value("MimeType").split(QLatin1Char(';')).contains("application/vnd.sqlite3"));
    for (const char *key : { "Name", "Comment" }) {
        const QString english = keys.value(QLatin1String(key));
        const QString spanish = keys.value(QLatin1String(key) + QLatin1String("[es]"));
        QVERIFY2(!english.isEmpty() && !spanish.isEmpty() && english != spanish, key);
    }

    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (scripts/install-deps installs it)");
    const Result check = run(validator, { file });
    QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
    QVERIFY2(!(check.out + check.err).contains("error"), qPrintable(check.out + check.err));
}

void TestDesktop::appstreamMetadata()
{
    const QString file = prefix.filePath("share/metainfo/" + kAppId + ".metainfo.xml");
    QFile xml(file);
    QVERIFY(xml.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&xml);
    QString id, launchable;
    QStringList releases, images;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.name();
        if (name == QLatin1String("id"))
            id = reader.readElementText();
        else if (name == QLatin1String("launchable"))
            launchable = reader.readElementText();
        else if (name == QLatin1String("release"))
            releases << reader.attributes().value("version").toString();
        else if (name == QLatin1String("image"))
            images << reader.readElementText();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(id, kAppId);
    QCOMPARE(launchable, kAppId + ".desktop");
    QCOMPARE(releases.value(0), QStringLiteral(VORANZEV_VERSION)); // the newest release first
    // Each screenshot is a picture of the repository's docs/images/.
    QVERIFY(!images.isEmpty());
    for (const QString &url : images) {
        QVERIFY2(url.startsWith("https://"), qPrintable(url));
        const QString name = url.section(QLatin1Char('/'), -1);
        QVERIFY2(QFile::exists(QStringLiteral(VORANZEV_SOURCE_DIR "/docs/images/") + name),
            qPrintable(url));
    }

    const QString validator = QStandardPaths::findExecutable("appstreamcli");
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (scripts/install-deps installs it)");
    const Result check = run(validator, { "validate", "--no-net", file });
    QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
}

// The options of --help, each as its names ("--search") and its description, one line.
std::vector<std::pair<QStringList, QString>> helpOptions(const QString &help)
{
    std::vector<std::pair<QStringList, QString>> options;
    static const QRegularExpression optionLine(QStringLiteral("^  (-\\S.*?)  +(\\S.*)$"));
    static const QRegularExpression continued(QStringLiteral("^ {8,}(\\S.*)$"));
    bool inOptions = false;
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("Opciones:"))
            inOptions = true;
        else if (line == QLatin1String("Argumentos:"))
            break;
        if (!inOptions)
            continue;
        if (const auto m = optionLine.match(line); m.hasMatch()) {
            QStringList names;
            for (const QString &name : m.captured(1).split(QStringLiteral(", ")))
                names << name.section(QLatin1Char(' '), 0, 0);
            options.emplace_back(names, m.captured(2));
        } else if (const auto c = continued.match(line); c.hasMatch() && !options.empty()) {
            options.back().second += QLatin1Char(' ') + c.captured(1);
        }
    }
    return options;
}

QString oneLine(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

void TestDesktop::manualPage()
{
    const QString page = prefix.filePath("share/man/es/man1/voranzev.1.gz");
    QVERIFY(QFile::exists(page));
    QFile spanish(page), fallback(prefix.filePath("share/man/man1/voranzev.1.gz"));
    QVERIFY(spanish.open(QIODevice::ReadOnly) && fallback.open(QIODevice::ReadOnly));
    QCOMPARE(spanish.readAll(), fallback.readAll());

    // Debian's own linter of manual pages finds nothing to say.
    const QString mandoc = QStandardPaths::findExecutable("mandoc");
    if (mandoc.isEmpty())
        QSKIP("mandoc is not installed (scripts/install-deps installs it)");
    const Result lint = run(mandoc, { "-T", "lint", page });
    QVERIFY2(lint.exitCode == 0 && lint.out.isEmpty() && lint.err.isEmpty(),
        qPrintable(lint.out + lint.err));

    // man shows it, in Spanish, with every option of --help and the same words.
    const QString man = QStandardPaths::findExecutable("man");
    if (man.isEmpty())
        QSKIP("man is not installed (scripts/install-deps installs man-db)");
    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANWIDTH", "400"); // whole sentences on one line
    env.insert("LANG", "C.UTF-8");
    env.insert("MAN_KEEP_FORMATTING", "");
    env.remove("MANPAGER");
    env.insert("PAGER", "cat");
    reader.setProcessEnvironment(env);
    reader.start(man, { "-l", page });
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    const QString shown = oneLine(QString::fromUtf8(reader.readAllStandardOutput()));
    for (const char *section : { "NOMBRE", "SINOPSIS", "DESCRIPCIÓN", "OPCIONES",
             "ESTADO DE SALIDA", "ARCHIVOS", "EJEMPLOS" })
        QVERIFY2(shown.contains(QString::fromUtf8(section)), section);

    const Result help = run(prefix.filePath("bin/voranzev"), { "--help" });
    QCOMPARE(help.exitCode, 0);
    const auto options = helpOptions(help.out);
    QVERIFY(options.size() > 20);
    for (const auto &[names, description] : options) {
        for (const QString &name : names)
            QVERIFY2(
                shown.contains(name + QLatin1Char(' ')) || shown.contains(name + QLatin1Char(',')),
                qPrintable(name));
        QVERIFY2(shown.contains(oneLine(description)), qPrintable(description));
    }
}

void TestDesktop::debianPackage()
{
    for (const char *tool : { "dpkg-deb", "dpkg-shlibdeps" }) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("the Debian package tools are not installed (scripts/install-deps)");
    }
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QDir dir(work.path());
    for (const char *sub : { "paquete", "raiz", "datos", "otra-carpeta", "config" })
        QVERIFY(dir.mkdir(QLatin1String(sub)));

    // cpack, as the README says, but writing into a temporary folder.
    const Result pack = run(QStringLiteral(VORANZEV_CPACK),
        { "-G", "DEB", "--config", VORANZEV_BUILD_DIR "/CPackConfig.cmake", "-B",
            dir.filePath("paquete") });
    QVERIFY2(pack.exitCode == 0, qPrintable(pack.out + pack.err));
    const QStringList debs
        = QDir(dir.filePath("paquete")).entryList({ "voranzev_*.deb" }, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = dir.filePath("paquete/" + debs.first());
    QVERIFY2(debs.first().startsWith("voranzev_" VORANZEV_VERSION "_"), qPrintable(debs.first()));

    // The dependencies are those of the binaries, found by dpkg-shlibdeps.
    const Result fields = run("dpkg-deb", { "--field", deb, "Package", "Version", "Depends" });
    QCOMPARE(fields.exitCode, 0);
    QVERIFY2(fields.out.contains("Version: " VORANZEV_VERSION), qPrintable(fields.out));
    // And the image plugins that write TIFF, which the binaries load at run time.
    for (const char *library :
        { "libsqlite3", "libicu", "libqcustomplot", "libqt", "image-formats-plugins" })
        QVERIFY2(fields.out.contains(QRegularExpression(
                     QStringLiteral("Depends:.*%1").arg(QLatin1String(library)))),
            qPrintable(fields.out));

    // Unpacked into a temporary root: the installation under /usr.
    const QString root = dir.filePath("raiz");
    QCOMPARE(run("dpkg-deb", { "-x", deb, root }).exitCode, 0);
    QCOMPARE(filesBelow(root + "/usr"), expectedFiles());
    const QString app = root + "/usr/bin/voranzev";

    const Result version = run(app, { "--version" });
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QStringLiteral("voranzev " VORANZEV_VERSION_TEXT "\n"));

    // The packaged generator writes a sample database; the packaged application opens it from
    // another folder, finds its resources under /usr/share/voranzev, loads every case and
    // runs: it then remembers the database, which a failed start-up never does.
    const QString sample = dir.filePath("datos/muestra.db");
    const Result made = run(root + "/usr/bin/make-sample-db", { "--out", sample });
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const QStringList beside = filesBelow(dir.filePath("datos"));

    QProcess p;
    p.setWorkingDirectory(dir.filePath("otra-carpeta"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    p.setProcessEnvironment(env);
    p.start(app, { sample });
    const QString settings = dir.filePath("config/voranzev/voranzev.conf");
    QElapsedTimer clock;
    clock.start();
    while (p.state() != QProcess::NotRunning && clock.elapsed() < 120000
        && !QSettings(settings, QSettings::IniFormat).allKeys().size())
        p.waitForFinished(200);
    const bool running = p.state() != QProcess::NotRunning;
    p.kill();
    p.waitForFinished();
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(running, qPrintable(err));
    QVERIFY2(!err.contains("voranzev:"), qPrintable(err));
    const QSettings remembered(settings, QSettings::IniFormat);
    QCOMPARE(remembered.allKeys(), (QStringList { "baseDeDatos/recientes", "baseDeDatos/ultima" }));
    QCOMPARE(remembered.value("baseDeDatos/ultima").toString(), sample);
    QCOMPARE(remembered.value("baseDeDatos/recientes").toStringList(), QStringList { sample });
    QCOMPARE(filesBelow(dir.filePath("datos")), beside); // nothing written beside it
    QCOMPARE(filesBelow(dir.filePath("otra-carpeta")), QStringList());
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
