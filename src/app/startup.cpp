#include "app/startup.h"

#include "app/databasefile.h"
#include "app/mainwindow.h"
#include "data/database.h"
#include "data/diagnostics.h"
#include "data/progress.h"
#include "ui/appicon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString translate(const char *text)
{
    return QCoreApplication::translate("startup", text);
}

// A diagnostic line as a sentence of the message box: capital first letter, final period.
QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

} // namespace

bool displayAvailable()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

std::unique_ptr<MainWindow> startWindow(QString path, bool ask)
{
    for (;;) {
        QString diagnostic;
        bool database = true; // whether the database failed, or another step of the start-up
        std::unique_ptr<MainWindow> window;
        try {
            window = std::make_unique<MainWindow>(std::make_unique<Database>(path));
            // Shown at once; the cases are read behind it.
            window->show();
            window->startUpShown();
            rememberDatabase(path);
            return window;
        } catch (const Cancelled &) {
            if (!window->isVisible())
                return nullptr; // closed while the cases were read: the user leaves
            diagnostic = QStringLiteral("se canceló la lectura de \"%1\"").arg(path);
        } catch (const LoadError &e) {
            diagnostic = QString::fromUtf8(e.what());
        } catch (const StartupError &e) {
            diagnostic = QString::fromUtf8(e.what());
            database = false;
        }
        diagnostics::reportFailure(diagnostic);
        if (!ask)
            return nullptr;
        path = askAfterFailure(diagnostic, database, path);
        if (path.isEmpty())
            return nullptr;
    }
}

QString askAfterFailure(const QString &diagnostic, bool database, const QString &failedPath)
{
    for (;;) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("VORAN-ZEV"),
            database ? translate("No se pudo abrir la base de datos.")
                     : translate("No se pudo iniciar la aplicación."));
        box.setObjectName(QStringLiteral("falloDeInicio"));
        box.setWindowIcon(applicationIcon());
        box.setInformativeText(sentence(diagnostic));
        QPushButton *other = database
            ? box.addButton(translate("Abrir otra base de datos…"), QMessageBox::AcceptRole)
            : nullptr;
        QPushButton *quit = box.addButton(translate("Salir"), QMessageBox::RejectRole);
        box.setDefaultButton(other ? other : quit);
        box.setEscapeButton(quit);
        box.exec();
        if (!other || box.clickedButton() != other)
            return QString();
        const QString chosen = askDatabaseFile(nullptr, startFolderFor(failedPath));
        if (!chosen.isEmpty())
            return chosen;
        // A cancelled file dialog comes back to the choice between another file and quitting.
    }
}
