/*
 * Gives the main window's controls their help texts and opens the guide at the section that fits.
 * The constructor registers each control through explain(), which sets its text, notes its guide
 * section and installs this object as event filter. The guide action looks up the focused widget's
 * section, while the other help action shows the text of the nearest widget that has one. A click
 * on a link inside such a text comes back through eventFilter(), which opens the guide there.
 */
#include "app/helpcontroller.h"

#include "app/actions.h"
#include "data/diagnostics.h"
#include "interaction/guidewindow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QWhatsThis>
#include <QWhatsThisClickedEvent>
#include <QWidget>

namespace {

// What each criterion of the search panel keeps, in the order of criteria::Id.
const std::array<const char *, criteria::kCount> kCriterionTexts { {
    "Deja ver los casos cuyo ID contiene lo escrito, sin distinguir mayúsculas: «C-4» encuentra "
    "C-4, C-40, C-41…; «OC» las opiniones consultivas.",
    "Deja ver los casos cuya carátula contiene lo escrito, sin distinguir mayúsculas: «Perú» "
    "encuentra los casos contra el Perú (y, con «Ignorar tildes», también «peru»).",
    "Deja ver los casos de ese año o posteriores. Se escribe con cuatro cifras; con uno o dos de "
    "los campos de año se acota un período.",
    "Deja ver los casos de ese año o anteriores. Un año máximo anterior al mínimo no deja ningún "
    "caso, y los dos campos lo señalan.",
    "Desmarcada, oculta las sentencias de casos contenciosos (los ID «C-…»).",
    "Desmarcada, oculta las opiniones consultivas (los ID «OC-…»).",
    "El tipo de decisión que nombra la carátula: fondo, excepciones preliminares, interpretación, "
    "reparaciones y costas, supervisión de cumplimiento…",
    "Números de artículos de la Convención Americana interpretados o invocados, separados por "
    "comas: «5,8» deja los casos que invocan los dos.",
    "Números de artículos de la Convención Americana que la Corte declaró violados, separados por "
    "comas: «4,5» deja los casos que declaran violados los dos.",
    "Si la Corte menciona la dignidad con palabras propias (no en citas de tratados, de los "
    "Estados ni de otros fallos).",
    "La categoría «Dignidad en torno a la concepción del individuo»: autonomía, valor sustantivo o "
    "no clasificable (véase «Metodología y uso»).",
    "Parte del tema principal del caso, sin distinguir mayúsculas: por qué se discute la "
    "responsabilidad internacional del Estado.",
    "Parte de los temas secundarios (violaciones alegadas y derechos invocados), sin distinguir "
    "mayúsculas. La «Lista de Temas Secundarios» los ofrece uno por uno.",
    "Si la Corte cita otros casos u opiniones consultivas en relación directa con el párrafo que "
    "menciona la dignidad.",
    "Si hay votos disidentes que discuten el sentido de la dignidad.",
} };

} // namespace

HelpController::HelpController(
    QMainWindow &window, actions::Registry &registry, const Controls &controls)
    : QObject(&window)
    , window_(window)
{
    registry.claim(actions::UserGuide, this,
        [this](bool) { diagnostics::runAction(&window_, QString(), [this] { showGuide(); }); });
    registry.claim(actions::QueryLanguage, this, [this](bool) {
        diagnostics::runAction(
            &window_, QString(), [] { guide::show(QString::fromUtf8(guide::kQueryLanguage)); });
    });
    registry.claim(actions::WhatsThis, this,
        [this](bool) { diagnostics::runAction(&window_, QString(), [this] { whatsThis(); }); });

    // The text is picked by position, so a criterion added or moved in criteria::Id needs the same
    // change in kCriterionTexts. A list that is too short still compiles and leaves null pointers
    // at its end.
    for (int id = 0; id < criteria::kCount; ++id)
        explain(
            controls.criteria[size_t(id)], tr(kCriterionTexts[size_t(id)]), guide::kSearchPanel);
    for (int id = 0; id < checklists::kCount; ++id) {
        QPushButton *button = controls.lists[size_t(id)];
        // explain() also accepts null, but the button's text is read before that call, so the test
        // is needed here.
        if (!button)
            continue;
        // The title is read once, so the help keeps the text that the button has at construction,
        // whatever it shows later.
        explain(button,
            tr("Abre la lista «%1»: se marcan las entradas cuyos casos se quieren ver. Junto a "
               "cada entrada, en gris, cuántos casos quedarían visibles con ella sola marcada; "
               "cuando la lista oculta algo, el botón dice cuántas entradas están marcadas.")
                .arg(button->text()),
            guide::kChecklists);
    }
    explain(controls.ignoreAccents,
        tr("Marcada, los campos de texto del panel comparan sin tildes ni mayúsculas: «peru» "
           "encuentra «Perú» y «accion», «Acción». La aplicación la recuerda."),
        guide::kSearchPanel);
    explain(controls.textSearch,
        tr("Busca palabras y frases en todo el texto de cada caso (hechos, párrafos destacados, "
           "votos, fallos citados…), sin distinguir mayúsculas ni tildes: \"vida digna\" busca la "
           "frase, dign* las palabras que empiezan así, OR une alternativas, -militar excluye. "
           "Ctrl+K abre la concordancia de la consulta."),
        guide::kQueryLanguage);
    explain(controls.caseTable,
        tr("Los casos que la búsqueda deja ver. Enter o un doble clic abre la ficha del caso; "
           "Ctrl+C copia las celdas seleccionadas; el botón derecho del ratón ofrece copias y "
           "citas; las flechas recorren las celdas y Tab sale de la tabla."),
        guide::kTable);
    // The number of charts is spelled out in the text, as is that of the tables below, so both
    // must be edited by hand when the sets change.
    explain(controls.charts,
        tr("Abre la ventana de gráficos: catorce gráficos de los casos visibles, que se guardan "
           "como imagen al tamaño de una revista."),
        guide::kCharts);
    explain(controls.tables,
        tr("Abre la ventana de tablas: trece tablas de resumen de los casos visibles, que además "
           "se copian al portapapeles."),
        guide::kCharts);
    explain(controls.reset,
        tr("Vuelve toda la búsqueda a su estado inicial: campos vacíos, listas completas y sin "
           "consulta de texto. Ctrl+Z (Deshacer búsqueda) la recupera."),
        guide::kUndo);
    explain(controls.analysisPanel,
        tr("Un gráfico y una tabla de los casos visibles que siguen cada cambio de la búsqueda. "
           "Un clic en una barra, una porción o la primera celda de una fila filtra por esa "
           "categoría, y Ctrl+Z lo deshace. La página «Análisis del texto» cuenta las palabras de "
           "los casos."),
        guide::kAnalysisPanel);
}

// Null controls are skipped, so a caller may leave out those a window does not have.
void HelpController::explain(QWidget *control, const QString &text, const char *section)
{
    if (!control)
        return;
    // The text is escaped because it goes into HTML; the link is already markup and goes in as it
    // is. Passing both to one arg() call replaces them in a single pass, so a "%2" inside the text
    // would stay untouched.
    control->setWhatsThis(
        QStringLiteral("<p>%1</p><p>%2</p>")
            .arg(text.toHtmlEscaped(),
                guide::link(QString::fromUtf8(section), tr("Más en la guía de uso (F1)"))));
    // The same section as in the link, so the guide action and a click on the link lead to the
    // same place.
    sections_.insert(control, QString::fromUtf8(section));
    control->installEventFilter(this);
}

QString HelpController::sectionOf(const QWidget *widget) const
{
    // Climbs from the widget to its ancestors and takes the first one registered, so the innermost
    // section wins. Focus in a child of the analysis panel that is not registered itself gives the
    // panel's section. A null widget, or no registered ancestor, gives an empty text.
    for (; widget; widget = widget->parentWidget()) {
        const auto found = sections_.constFind(widget);
        if (found != sections_.constEnd())
            return *found;
    }
    return QString();
}

void HelpController::showGuide()
{
    const QWidget *focus = QApplication::focusWidget();
    // Focus in another window, or none at all, opens the guide without a section.
    guide::show(focus && focus->window() == &window_ ? sectionOf(focus) : QString());
}

void HelpController::whatsThis()
{
    const QWidget *focus = QApplication::focusWidget();
    // Goes up from the focused widget to the main window itself, passing over widgets without help
    // text, and stops at the first that has one.
    for (const QWidget *w = focus; w && w->window() == &window_; w = w->parentWidget()) {
        if (w->whatsThis().isEmpty())
            continue;
        // Below the control, where its text is.
        const QRect at = w->rect();
        // Local coordinates turned into screen ones: a control 100 wide and 24 high gives the
        // point (49, 23), the middle of its bottom edge. The widget is passed along so that a
        // click on the link is sent to it, where the event filter sees it; showText wants it
        // non-const.
        QWhatsThis::showText(w->mapToGlobal(QPoint(at.center().x(), at.bottom())), w->whatsThis(),
            const_cast<QWidget *>(w));
        return;
    }
    // Reached when the focus offers no text: the user then points at a control with the mouse
    // instead.
    QWhatsThis::enterWhatsThisMode();
}

bool HelpController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WhatsThisClicked) {
        const QString href = static_cast<QWhatsThisClickedEvent *>(event)->href();
        // Only links that start with "#" lead into the guide, and the sign is cut off before the
        // lookup: "#abc" asks for "abc". Other links fall through to the default handling.
        if (href.startsWith(QLatin1Char('#'))) {
            QWhatsThis::hideText();
            diagnostics::runAction(&window_, QString(), [&] { guide::show(href.mid(1)); });
            // Marks the click as handled, so the control does not receive it as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
