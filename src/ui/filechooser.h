#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The file choosers of the application's exports and saved searches: the toolkit's own dialog,
// the same on every desktop, opening in the folder last used for the same purpose. The folders
// are remembered in the user's settings.
namespace filechooser {

// The folder last used for purpose, while it exists; otherwise the user's documents folder (never
// the working directory, which holds the case database).
QString lastFolder(const QString &purpose);
// Remembers the folder of filePath for purpose.
void rememberFolder(const QString &purpose, const QString &filePath);

// The first extension that a filter names: "Libro (*.xlsx)" gives "xlsx".
QString extensionOf(const QString &filter);

struct Chosen {
    QString path; // empty when the user cancelled
    QString filter; // the filter chosen with it
};

// Asks for a file to write, offering filters (the first chosen) and proposing baseName with the
// chosen filter's extension; a name typed without an extension gets the filter's before the
// question whether to replace an existing file.
Chosen chooseFileToSave(QWidget *parent, const QString &title, const QStringList &filters,
    const QString &baseName, const QString &purpose);
// The same with options of the saving (a figure's size) in the dialog, below its own controls;
// filterChosen is called with the filter chosen at first and at each change.
Chosen chooseFileToSave(QWidget *parent, const QString &title, const QStringList &filters,
    const QString &baseName, const QString &purpose, QWidget *options,
    const std::function<void(const QString &)> &filterChosen);
// Asks for a folder to write into (created with the dialog's own button if need be); empty when
// the user cancelled.
QString chooseFolder(QWidget *parent, const QString &title, const QString &purpose);
// Asks for an existing file to read; empty when the user cancelled.
QString chooseFileToOpen(
    QWidget *parent, const QString &title, const QStringList &filters, const QString &purpose);

} // namespace filechooser
