#include "tables/tabledialog.h"

#include "app/resourcepath.h"
#include "charts/navigationtoolbar.h"
#include "charts/plotcanvas.h"
#include "data/diagnostics.h"
#include "data/tsv.h"
#include "tables/tabledrawing.h"
#include "ui_generador_tablas.h"

#include <QClipboard>
#include <QDialog>
#include <QIcon>

#include <memory>

void runTablasDialog(QWidget *parent, const QStringList &names, const GenerateTable &generate)
{
    QDialog dialog(parent);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMaximizeButtonHint);
    const auto ui = std::make_unique<Ui::generador_tablas>();
    ui->setupUi(&dialog);
    dialog.setWindowIcon(windowIcon());
    ui->listaTablaCombo->addItems(names);
    QObject::connect(ui->generarTablaButton, &QPushButton::clicked, &dialog,
        [&] { generate(ui.get(), &dialog); });
    dialog.showMaximized();
    dialog.exec();
}

bool generateTableIn(Ui_generador_tablas &ui, QDialog &dialog, const QAbstractItemModel &visible,
    QClipboard &clipboard)
{
    const int index = ui.listaTablaCombo->currentIndex();
    // Whatever the last generation appended below the choice row goes first.
    QVBoxLayout *layout = ui.verticalLayout;
    while (layout->count() > 2) {
        QLayoutItem *old = layout->takeAt(layout->count() - 1);
        if (QWidget *w = old->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete old;
    }
    auto canvas = std::make_unique<PlotCanvas>();
    auto toolbar = std::make_unique<NavigationToolbar>(canvas.get(), &dialog);
    try {
        const QVector<QStringList> rows = setUpTableFromJson(index, visible, *canvas);
        clipboard.setText(writeTsv(rows));
    } catch (const std::exception &e) {
        diagnostics::reportFailure(QStringLiteral("no se puede generar la tabla \"%1\": %2")
                                       .arg(ui.listaTablaCombo->currentText(),
                                           QString::fromUtf8(e.what())));
        return false;
    }
    layout->addWidget(toolbar.release());
    layout->addWidget(canvas.release());
    return true;
}
