/*
 * Builds the first-start dialog and runs it until there is a database path or the user quits.
 * askAtFirstRun shows the dialog and waits in a local event loop; a button stores its choice in
 * the dialog and closes it, which ends the loop, and the stored choice then decides what is
 * returned. Choosing another database opens the file dialog after the welcome has closed, and
 * cancelling there shows the same welcome again. The guide button alone closes nothing.
 */
#include "app/welcome.h"

#include "app/databasefile.h"
#include "app/startup.h"
#include "data/diagnostics.h"
#include "data/resourcepath.h"
#include "interaction/guidewindow.h"
#include "ui/appicon.h"

#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

WelcomeDialog::WelcomeDialog(const QString &example, const QString &missing, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("bienvenidaDialog"));
    setWindowTitle(QStringLiteral("VORAN-ZEV"));
    setWindowIcon(applicationIcon());

    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("bienvenidaLogo"));
    const QPixmap picture(resource_path(QStringLiteral("Tarnelo.png")));
    // A picture that fails to load leaves the label empty and the dialog still works. Scaling
    // keeps the proportions inside 96 by 96, so a 200 by 100 picture becomes 96 by 48.
    if (!picture.isNull())
        logo->setPixmap(picture.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignTop);

    auto *title = new QLabel(tr("Le damos la bienvenida a VORAN-ZEV"));
    title->setObjectName(QStringLiteral("bienvenidaTitulo"));
    QFont bigger = title->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.35);
    bigger.setBold(true);
    title->setFont(bigger);

    QStringList paragraphs {
        tr("Esta aplicación explora una base de datos de las sentencias y opiniones consultivas de "
           "la Corte Interamericana de Derechos Humanos, codificadas según el uso que la Corte "
           "hace del concepto de dignidad humana. Muestra los casos en una tabla, los filtra con "
           "un panel de búsqueda y una búsqueda en todo el texto, dibuja gráficos y tablas de los "
           "casos visibles y exporta casos, citas y figuras."),
        tr("Todavía no hay ninguna base de datos abierta."),
    };
    // The sentence joins the last paragraph so far, the one saying that no database is open, so
    // this must run before the next paragraph is appended.
    if (!missing.isEmpty())
        paragraphs.last() += QLatin1Char(' ')
            + tr("La última que se abrió, «%1», ya no está en su lugar.")
                  .arg(diagnostics::quotable(QDir::toNativeSeparators(missing)));
    paragraphs << (example.isEmpty()
            ? tr("La base de datos de la investigación es un archivo SQLite (.db o .sqlite) con la "
                 "tabla «principal». La base de ejemplo no está instalada.")
            : tr("La base de ejemplo trae 397 casos inventados para aprender a usar la aplicación; "
                 "la base de datos de la investigación es un archivo SQLite (.db o .sqlite) con "
                 "la tabla «principal»."));
    paragraphs << tr("La aplicación solo lee las bases de datos: nunca las modifica ni escribe "
                     "nada junto a ellas.");
    auto *text = new QLabel;
    text->setObjectName(QStringLiteral("bienvenidaTexto"));
    // Plain text shows a path with characters such as < or & as it is, and keeps the blank lines
    // that join the paragraphs.
    text->setTextFormat(Qt::PlainText);
    text->setText(paragraphs.join(QStringLiteral("\n\n")));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *problem = new QLabel;
    problem->setObjectName(QStringLiteral("bienvenidaAviso"));
    problem->setWordWrap(true);
    problem->hide();

    auto *sample = new QPushButton(tr("Abrir la base de ejemplo"));
    sample->setObjectName(QStringLiteral("abrirEjemploButton"));
    auto *other = new QPushButton(tr("Abrir una base de datos…"));
    other->setObjectName(QStringLiteral("abrirBaseButton"));
    auto *guideButton = new QPushButton(tr("Ver la guía"));
    guideButton->setObjectName(QStringLiteral("verGuiaButton"));
    // A push button in a dialog is auto-default unless told otherwise, and would take over the
    // Enter key when focused. With this off, Enter there still presses the default button.
    guideButton->setAutoDefault(false);
    auto *quit = new QPushButton(tr("Salir"));
    quit->setObjectName(QStringLiteral("salirButton"));
    quit->setAutoDefault(false);
    // Exactly one of the two opening buttons is the default. Without an example its button is
    // hidden, so Choice::Example can't be picked with an empty path.
    if (example.isEmpty()) {
        sample->hide();
        other->setDefault(true);
    } else {
        sample->setDefault(true);
        other->setAutoDefault(false);
    }
    connect(sample, &QPushButton::clicked, this, [this] { choose(Choice::Example); });
    connect(other, &QPushButton::clicked, this, [this] { choose(Choice::Other); });
    connect(quit, &QPushButton::clicked, this, [this] { choose(Choice::Quit); });
    // A failure to show the guide is caught here, because an exception must not travel through
    // Qt's event loop. It is reported and shown in the dialog, and the next successful opening
    // hides the message.
    connect(guideButton, &QPushButton::clicked, this, [this, problem] {
        try {
            // To the left of its screen, so that the guide opens beside it, not over it.
            if (!guide::shown() && screen()) {
                const QRect room = screen()->availableGeometry();
                move(room.left(), y());
            }
            guide::show(QString::fromUtf8(guide::kFirstSteps));
            problem->hide();
        } catch (const std::exception &e) {
            diagnostics::reportFailure(messageOf(e));
            problem->setText(messageOf(e));
            problem->show();
        }
    });

    auto *words = new QVBoxLayout;
    words->addWidget(title);
    words->addWidget(text);
    words->addWidget(problem);
    words->addStretch(1);
    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(logo);
    top->addLayout(words, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sample);
    buttons->addWidget(other);
    buttons->addWidget(guideButton);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    // Installing this layout and adding the others to it makes the dialog the parent of the labels
    // and buttons, which were created without one.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // The tab order is set only now because Qt needs both widgets of a pair in the same window.
    setTabOrder(sample, other);
    setTabOrder(other, guideButton);
    setTabOrder(guideButton, quit);
    (example.isEmpty() ? other : sample)->setFocus();
    setMinimumWidth(600);
}

// Resetting the choice matters when the dialog is shown a second time: after a cancelled file
// dialog it still holds Choice::Other, and Escape would otherwise open the file dialog again.
void WelcomeDialog::reject()
{
    choice_ = Choice::Quit; // Escape and the window's close button
    QDialog::reject();
}

// The choice is stored before done(), whose finished signal ends the wait in askAtFirstRun; that
// function reads the choice, not the result code.
void WelcomeDialog::choose(Choice choice)
{
    choice_ = choice;
    done(choice == Choice::Quit ? QDialog::Rejected : QDialog::Accepted);
}

QString askAtFirstRun(const QString &missing)
{
    const QString example = exampleDatabase();
    // One dialog serves all rounds, so a welcome that comes back keeps its state, such as a
    // message about the guide.
    WelcomeDialog dialog(example, missing);
    for (;;) {
        // Not modal: the guide that it opens stays usable beside it.
        QEventLoop waiting;
        // Each round has its own loop, and the connection goes away with it, so rounds don't pile
        // up connections.
        QObject::connect(&dialog, &QDialog::finished, &waiting, &QEventLoop::quit);
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        waiting.exec();
        switch (dialog.choice()) {
        case WelcomeDialog::Choice::Example:
            return example;
        case WelcomeDialog::Choice::Quit:
            // An empty text means quitting to the caller; the other two returns give a path that
            // is not empty.
            return QString();
        case WelcomeDialog::Choice::Other:
            break;
        }
        // The welcome is already closed here, so the file dialog gets no parent. Its starting
        // folder is worked out from the missing database.
        const QString chosen = askDatabaseFile(nullptr, startFolderFor(missing));
        if (!chosen.isEmpty())
            return chosen;
        // A cancelled file dialog comes back to the welcome.
    }
}
