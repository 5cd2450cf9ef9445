#include "interaction/informationdialogs.h"

#include "data/resourcepath.h"
#include "ui_aboutdialog.h"
#include "ui_citabasedialog.h"
#include "ui_metodologiadialog.h"

#include <QDialog>
#include <QIcon>
#include <QPixmap>

// The form gives the dialog its size, which the dialog then keeps. The image comes from the
// resource directory, known only at run time, so it is set here rather than in the form; a
// missing or unreadable file leaves the dialog without an icon of its own (and the about
// dialog without its logo), and the dialog still opens.
template <class Form, class Finish> static void runInformationDialog(QWidget *parent, Finish finish)
{
    QDialog dialog(parent);
    Form form;
    form.setupUi(&dialog);
    dialog.setFixedSize(dialog.size());
    const QPixmap logo(resource_path(QStringLiteral("Tarnelo.png")));
    if (!logo.isNull())
        dialog.setWindowIcon(QIcon(logo));
    finish(form, logo);
    dialog.exec();
}

void runAboutDialog(QWidget *parent)
{
    runInformationDialog<Ui_AboutDialog>(
        parent, [](Ui_AboutDialog &form, const QPixmap &logo) { form.label->setPixmap(logo); });
}

void runMetodologiaDialog(QWidget *parent)
{
    runInformationDialog<Ui_metodologiaDialog>(
        parent, [](Ui_metodologiaDialog &, const QPixmap &) {});
}

void runCitaHowDialog(QWidget *parent)
{
    runInformationDialog<Ui_DialogCitaBase>(parent, [](Ui_DialogCitaBase &, const QPixmap &) {});
}
