#include "app/searchpanel.h"

#include "data/settingskeys.h"
#include "filtering/casesession.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>

namespace {

template <class Control> Control &as(QWidget *control)
{
    return *static_cast<Control *>(control);
}

} // namespace

SearchPanel::SearchPanel(QWidget &window, QBoxLayout &optionRow)
    : QObject(&window)
    , accents_(new QCheckBox(tr("Ignorar tildes"), &window))
{
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        const criteria::Criterion &c = criteria::kCriteria[i];
        const auto id = static_cast<criteria::Id>(i);
        QWidget *control = window.findChild<QWidget *>(QLatin1String(c.control));
        if (!control)
            throw std::logic_error(std::string("search control missing: ") + c.control);
        controls_[i] = control;
        const auto changed = [this, id] { controlChanged(id); };
        switch (criteria::controlKind(c)) {
        case criteria::ControlKind::LineEdit:
            connect(&as<QLineEdit>(control), &QLineEdit::textChanged, this, changed);
            break;
        case criteria::ControlKind::CheckBox:
            connect(&as<QCheckBox>(control), &QCheckBox::stateChanged, this, changed);
            break;
        case criteria::ControlKind::ComboBox:
            connect(&as<QComboBox>(control), qOverload<int>(&QComboBox::currentIndexChanged), this,
                changed);
            break;
        }
    }

    // At the end of the second row of the panel, after the fields it acts on, as the user last
    // left it; ticking it here, before it is connected, searches nothing.
    accents_->setObjectName(QStringLiteral("chkIgnorarTildes"));
    accents_->setMaximumHeight(34);
    accents_->setToolTip(
        tr("Número de sentencia, carátula y temas: buscar sin distinguir tildes ni diéresis "
           "(«peru» encuentra «Perú»)"));
    accents_->setChecked(QSettings().value(settingskeys::kIgnoreAccents, false).toBool());
    optionRow.addWidget(accents_);
    connect(accents_, &QCheckBox::toggled, this, &SearchPanel::optionChanged);
    // Remembered when the user ticks it, not when a saved search sets it.
    connect(accents_, &QCheckBox::clicked, this,
        [](bool on) { QSettings().setValue(settingskeys::kIgnoreAccents, on); });
}

void SearchPanel::follow(CaseSession *session)
{
    if (session_)
        disconnect(session_, nullptr, this, nullptr);
    session_ = session;
    if (!session)
        return;
    // A new database starts from a neutral search with the option as the panel shows it.
    SearchState start;
    start.ignoreAccents = accents_->isChecked();
    session->apply(start);
    show(session->state());
    connect(session, &CaseSession::stateChanged, this, [this] { show(session_->state()); });
}

QString SearchPanel::valueOf(criteria::Id id) const
{
    QWidget *control = controls_[static_cast<size_t>(id)];
    switch (criteria::controlKind(criteria::kCriteria[static_cast<size_t>(id)])) {
    case criteria::ControlKind::LineEdit:
        return as<QLineEdit>(control).text();
    case criteria::ControlKind::CheckBox:
        // Neutral while ticked; unticked, any text switches the criterion on.
        return as<QCheckBox>(control).isChecked() ? QString() : as<QCheckBox>(control).text();
    case criteria::ControlKind::ComboBox: {
        const auto &combo = as<QComboBox>(control);
        return combo.currentIndex() > 0 ? combo.currentText() : QString();
    }
    }
    return {};
}

void SearchPanel::controlChanged(criteria::Id id)
{
    if (!showing_ && session_)
        session_->setCriterion(id, valueOf(id));
}

void SearchPanel::optionChanged()
{
    if (!showing_ && session_)
        session_->setIgnoreAccents(accents_->isChecked());
}

void SearchPanel::show(const SearchState &state)
{
    showing_ = true;
    for (size_t i = 0; i < controls_.size(); ++i) {
        const auto id = static_cast<criteria::Id>(i);
        const QString &value = state.value(id);
        QWidget *control = controls_[i];
        switch (criteria::controlKind(criteria::kCriteria[i])) {
        case criteria::ControlKind::LineEdit:
            if (as<QLineEdit>(control).text() != value)
                as<QLineEdit>(control).setText(value);
            break;
        case criteria::ControlKind::CheckBox:
            as<QCheckBox>(control).setChecked(value.isEmpty());
            break;
        case criteria::ControlKind::ComboBox: {
            auto &combo = as<QComboBox>(control);
            combo.setCurrentIndex(value.isEmpty()
                    ? 0
                    : combo.findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
            break;
        }
        }
    }
    accents_->setChecked(state.ignoreAccents);
    showing_ = false;
}
