/*
 * Turns a change of a search control into one call of setCriterion, which applies the value to the
 * filter proxy together with the accent setting of that moment. Line edits pass their text as it
 * is, combo boxes pass what criteria::chosenItem gives for their index, and check boxes go through
 * tickValue. resetSearchControls changes only the controls and does not call setCriterion itself.
 */
#include "app/mainwindow.h"

#include "filtering/searchcriteria.h"
#include "ui_mainwindow.h"

// The fifteen search criteria: each handler hands its control's value to its criterion.

namespace {
// A check box is neutral while ticked; unticked, its text is the criterion's fixed argument.
QString tickValue(const QCheckBox *box)
{
    // The argument is the label shown on the box, so rewording or translating that label also
    // changes the value the filter receives.
    return box->isChecked() ? QString() : box->text();
}

// Calls reset on each search control of type Control.
template <class Control, class Reset> void forEachControl(const QObject *window, Reset reset)
{
    // The table names controls of several types; findChild gives null for one that is not a
    // Control, and it is skipped.
    for (const criteria::Criterion &c : criteria::kCriteria) {
        if (auto *control = window->findChild<Control *>(QLatin1String(c.control)))
            reset(control);
    }
}
} // namespace

void MainWindow::setCriterion(int id, const QString &value)
{
    // id indexes kCriteria without a range check, so the enumerators must follow the order of that
    // table.
    criteria::apply(*filter_proxy_model, criteria::kCriteria[static_cast<size_t>(id)], value,
        ignoringAccents() ? criteria::Accents::Ignored : criteria::Accents::Significant);
}

void MainWindow::addFunctionNroSent(const QString &text)
{
    setCriterion(criteria::NroSent, text);
}

void MainWindow::addFunctionCaratula(const QString &text)
{
    setCriterion(criteria::Caratula, text);
}

void MainWindow::addFunctionYearMin(const QString &text)
{
    setCriterion(criteria::YearMin, text);
}

void MainWindow::addFunctionYearMax(const QString &text)
{
    setCriterion(criteria::YearMax, text);
}

void MainWindow::addFunctionSentencias()
{
    setCriterion(criteria::NoSentencias, tickValue(ui->chkSentencias));
}

void MainWindow::addFunctionOC()
{
    setCriterion(criteria::NoOC, tickValue(ui->chkOCS));
}

void MainWindow::addFunctionTipoSent(int index)
{
    // The index and the list go together, so the list must stay in step with the entries of its
    // combo box.
    setCriterion(criteria::TipoSent, criteria::chosenItem(comboArraySents, index));
}

void MainWindow::addFunctionArtInvocado(const QString &text)
{
    setCriterion(criteria::ArtInvocado, text);
}

void MainWindow::addFunctionArtViolado(const QString &text)
{
    setCriterion(criteria::ArtViolado, text);
}

void MainWindow::addFunctionMenDignidad(int index)
{
    setCriterion(criteria::MenDignidad, criteria::chosenItem(comboArrayDigMencion, index));
}

void MainWindow::addFunctionIndivDignidad(int index)
{
    setCriterion(criteria::IndivDignidad, criteria::chosenItem(comboArrayDigIndividuo, index));
}

void MainWindow::addFunctionTemaPrimario(const QString &text)
{
    setCriterion(criteria::TemaPrimario, text);
}

void MainWindow::addFunctionTemaSecundario(const QString &text)
{
    setCriterion(criteria::TemaSecundario, text);
}

void MainWindow::addFunctionCitaFallos(int index)
{
    setCriterion(criteria::CitaFallos, criteria::chosenItem(comboArrayCitaFallo, index));
}

void MainWindow::addFunctionDisidenciaRelevante(int index)
{
    setCriterion(
        criteria::DisidenciaRelevante, criteria::chosenItem(comboArrayDisRelevante, index));
}

void MainWindow::resetSearchControls()
{
    // Combo boxes, then check boxes, then line edits; a control already neutral emits nothing.
    forEachControl<QComboBox>(this, [](QComboBox *combo) { combo->setCurrentIndex(0); });
    // Ticked is the neutral state, see tickValue, so a reset ticks the boxes instead of clearing
    // them.
    forEachControl<QCheckBox>(this, [](QCheckBox *box) { box->setCheckState(Qt::Checked); });
    forEachControl<QLineEdit>(this, [](QLineEdit *edit) { edit->clear(); });
}
