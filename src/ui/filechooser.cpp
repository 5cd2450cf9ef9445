/*
 * Runs file dialogs that start in a folder remembered for each purpose. lastFolder supplies the
 * starting folder, and an accepted choice writes its folder back under the same purpose, so a
 * cancel leaves the setting untouched. Each dialog is a local object run modally, and its answers
 * are copied out before it goes. Saving does the most: it keeps the default extension in step with
 * the filter and can lend a row of the dialog to the caller's widget.
 */
#include "ui/filechooser.h"

#include "data/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QRegularExpression>
#include <QStandardPaths>

namespace filechooser {

namespace {

// The dialog both choosers share.
void prepare(QFileDialog &dialog, const QStringList &filters)
{
    // Saving relies on this too, as it adds a row to the layout of the toolkit's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog); // the same dialog on every desktop
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
}

} // namespace

QString lastFolder(const QString &purpose)
{
    const QString remembered = settings::folderFor(purpose).get();
    // A remembered folder may have been deleted or its drive removed since, so it is checked at
    // each use.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may not exist either; the home directory is the last resort.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberFolder(const QString &purpose, const QString &filePath)
{
    // Keeps the folder part only: "/datos/casos.csv" is remembered as "/datos".
    settings::folderFor(purpose).set(QFileInfo(filePath).absolutePath());
}

QString extensionOf(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

Chosen chooseFileToSave(QWidget *parent, const QString &title, const QStringList &filters,
    const QString &baseName, const QString &purpose)
{
    // A null widget and an empty function switch off both additions of the longer form.
    return chooseFileToSave(parent, title, filters, baseName, purpose, nullptr, {});
}

Chosen chooseFileToSave(QWidget *parent, const QString &title, const QStringList &filters,
    const QString &baseName, const QString &purpose, QWidget *options,
    const std::function<void(const QString &)> &filterChosen)
{
    QFileDialog dialog(parent, title, lastFolder(purpose));
    prepare(dialog, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString first = filters.isEmpty() ? QString() : extensionOf(filters.first());
    dialog.setDefaultSuffix(first);
    // Without this the suffix of the first filter would be added to names saved under another one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString &filter) { dialog.setDefaultSuffix(extensionOf(filter)); });
    // "tabla" with a first filter of "*.csv" is proposed as "tabla.csv"; without an extension the
    // base name stands alone.
    dialog.selectFile(first.isEmpty() ? baseName : baseName + QLatin1Char('.') + first);
    // The toolkit's own dialog lays its controls out in a grid: the options take a row of their
    // own below them, as wide as the dialog. They stay the caller's.
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (options && grid) {
        // Made part of the dialog last, they come last in its tab order.
        grid->addWidget(options, grid->rowCount(), 0, 1, grid->columnCount());
    }
    // The signal reports only later selections, so the filter in force at the start is passed on
    // by hand, before the dialog shows.
    if (filterChosen) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, filterChosen);
        filterChosen(dialog.selectedNameFilter());
    }
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Comes before the return for a cancel, because the dialog's destructor would delete the
    // widget on either path. The widget ends with no parent, whichever it had before.
    if (options && grid) {
        grid->removeWidget(options);
        options->setParent(nullptr); // the caller's, not deleted with the dialog
    }
    if (!accepted)
        return {};
    Chosen chosen { dialog.selectedFiles().first(), dialog.selectedNameFilter() };
    rememberFolder(purpose, chosen.path);
    return chosen;
}

QString chooseFolder(QWidget *parent, const QString &title, const QString &purpose)
{
    QFileDialog dialog(parent, title, lastFolder(purpose));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString folder = dialog.selectedFiles().first();
    // Stores the chosen folder itself; rememberFolder would keep its parent, "/datos" for
    // "/datos/tablas".
    settings::folderFor(purpose).set(folder);
    return folder;
}

QString chooseFileToOpen(
    QWidget *parent, const QString &title, const QStringList &filters, const QString &purpose)
{
    QFileDialog dialog(parent, title, lastFolder(purpose));
    prepare(dialog, filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a single file that already exists can be accepted, so a mistyped name does not come
    // back as a path.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    rememberFolder(purpose, path);
    return path;
}

} // namespace filechooser
