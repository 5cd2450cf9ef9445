#include "app/searchpanel.h"

#include "data/settings.h"
#include "data/diagnostics.h"
#include "data/textutil.h"
#include "interaction/tablehelpers.h"
#include "filtering/casesession.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

template <class Control> Control &as(QWidget *control)
{
    return *static_cast<Control *>(control);
}

} // namespace

SearchPanel::SearchPanel(
    QWidget &window, const std::array<QWidget *, criteria::kCount> &controls, QBoxLayout &optionRow)
    : QObject(&window)
    , controls_(controls)
    , accents_(new QCheckBox(tr("Ignorar tildes"), &window))
{
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        const criteria::Criterion &c = criteria::kCriteria[i];
        const auto id = static_cast<criteria::Id>(i);
        QWidget *control = controls_[i];
        // A field is known by its placeholder to the eye; a screen reader needs it as a name.
        if (auto *field = qobject_cast<QLineEdit *>(control);
            field && field->accessibleName().isEmpty())
            field->setAccessibleName(field->placeholderText());
        const auto changed = [this, id] { controlChanged(id); };
        switch (criteria::controlKind(c)) {
        case criteria::ControlKind::LineEdit:
            connect(&as<QLineEdit>(control), &QLineEdit::textChanged, this, changed);
            break;
        case criteria::ControlKind::CheckBox:
            connect(&as<QCheckBox>(control), &QCheckBox::stateChanged, this, changed);
            break;
        case criteria::ControlKind::ComboBox:
            as<QComboBox>(control).addItems(criteria::choices(id));
            connect(&as<QComboBox>(control), qOverload<int>(&QComboBox::currentIndexChanged), this,
                changed);
            break;
        }
    }

    // The years are digits only; a range whose minimum is after its maximum is shown on both
    // fields (it keeps no case, as it says).
    for (const criteria::Id id : { criteria::YearMin, criteria::YearMax }) {
        auto &field = as<QLineEdit>(controls_[static_cast<size_t>(id)]);
        field.setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &field));
    }

    // At the end of the second row of the panel, after the fields it acts on, as the user last
    // left it; ticking it here, before it is connected, searches nothing.
    accents_->setObjectName(QStringLiteral("chkIgnorarTildes"));
    accents_->setMaximumHeight(34);
    accents_->setAccessibleName(accents_->text());
    accents_->setToolTip(
        tr("Número de sentencia, carátula y temas: buscar sin distinguir tildes ni diéresis "
           "(«peru» encuentra «Perú»)"));
    accents_->setChecked(settings::ignoreAccents.get());
    optionRow.addWidget(accents_);
    connect(accents_, &QCheckBox::toggled, this, &SearchPanel::optionChanged);
    // Remembered when the user ticks it, not when a saved search sets it.
    connect(accents_, &QCheckBox::clicked, this, [](bool on) { settings::ignoreAccents.set(on); });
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
    connect(session, &CaseSession::visibleChanged, this, &SearchPanel::updateAccentsHint);
    connect(session, &CaseSession::withoutAccentsReady, this, &SearchPanel::updateAccentsHint);
    updateAccentsHint();
}

void SearchPanel::offerAccentsIn(EmptyResultNotice &notice)
{
    notice_ = &notice;
    connect(&notice, &QLabel::linkActivated, accents_, [this] {
        if (!accents_->isChecked())
            accents_->click(); // as the user's own click: the option is remembered
    });
    updateAccentsHint();
}

void SearchPanel::updateAccentsHint()
{
    if (!notice_)
        return;
    // Counted only when nothing is found: the one case where the hint is seen.
    const std::optional<int> found = session_ && session_->visibleCount() == 0
        ? session_->countIgnoringAccents()
        : std::nullopt;
    notice_->setHint(found && *found > 0
            ? tr("Con «Ignorar tildes» la búsqueda encuentra %1. <a href=\"#ignorarTildes\">Marcar "
                 "«Ignorar tildes»</a>")
                  .arg(text::cases(*found).toHtmlEscaped())
            : QString());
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
        change([&] { session_->setCriterion(id, valueOf(id)); });
}

void SearchPanel::optionChanged()
{
    if (!showing_ && session_)
        change([&] { session_->setIgnoreAccents(accents_->isChecked()); });
}

void SearchPanel::change(const std::function<void()> &apply)
{
    // A change that fails leaves the search as it was: the controls show it again.
    if (!diagnostics::runAction(accents_, QString(), apply) && session_)
        show(session_->state());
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
    markYearRange(state);
}

void SearchPanel::markYearRange(const SearchState &state)
{
    const std::optional<int> from = criteria::parseYear(state.value(criteria::YearMin));
    const std::optional<int> to = criteria::parseYear(state.value(criteria::YearMax));
    const bool reversed = from && to && *from > *to;
    const QString why = reversed
        ? tr("El año mínimo (%1) es posterior al máximo (%2): ningún caso cumple ambos")
              .arg(*from)
              .arg(*to)
        : QString();
    for (const criteria::Id id : { criteria::YearMin, criteria::YearMax }) {
        auto &field = as<QLineEdit>(controls_[static_cast<size_t>(id)]);
        if (field.property("rangoInvertido").toBool() == reversed)
            continue;
        field.setProperty("rangoInvertido", reversed);
        // A red frame, and the reason in the tool tip and for a screen reader.
        field.setStyleSheet(
            reversed ? QStringLiteral("QLineEdit { border: 2px solid #c0392b; }") : QString());
        field.setToolTip(why);
        field.setAccessibleDescription(why);
    }
}
