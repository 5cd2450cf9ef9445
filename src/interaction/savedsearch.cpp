#include "interaction/savedsearch.h"

#include "data/filesafety.h"
#include "filtering/customsortfilterproxymodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSet>
#include <QStandardItemModel>

#include <cmath>

namespace savedsearch {

SearchFileError::SearchFileError(const QString &reason)
    : std::runtime_error(reason.toStdString())
{
}

namespace {

const QLatin1String kFormatKey("formato");
const QLatin1String kFormatName("voranzev-busqueda");
const QLatin1String kVersionKey("version");
const QLatin1String kControlsKey("controles");
const QLatin1String kUntickedKey("desmarcadas");
const QLatin1String kIgnoreAccentsKey("ignorarTildes");
// The search panel's option that compares the free-text fields without accents.
const QLatin1String kIgnoreAccentsControl("chkIgnorarTildes");

QString controlName(const criteria::Criterion &c)
{
    return QString::fromLatin1(c.control);
}

QString checklistName(const checklists::Checklist &list)
{
    return QString::fromLatin1(list.predicateName);
}

QJsonObject objectMember(const QJsonObject &root, QLatin1String key)
{
    const QJsonValue value = root.value(key);
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        throw SearchFileError(QStringLiteral("\"%1\" no es un objeto").arg(key));
    return value.toObject();
}

QString fieldText(const QJsonValue &value, const QString &name)
{
    if (!value.isString())
        throw SearchFileError(QStringLiteral("el valor de \"%1\" no es un texto").arg(name));
    const QString text = value.toString();
    if (text.size() > kMaximumFieldLength)
        throw SearchFileError(QStringLiteral("el texto de \"%1\" supera los %2 caracteres")
                                  .arg(name)
                                  .arg(kMaximumFieldLength));
    return text;
}

void readVersion(const QJsonObject &root)
{
    const QJsonValue version = root.value(kVersionKey);
    const double number = version.toDouble(-1);
    if (!version.isDouble() || number < 1 || number != std::floor(number))
        throw SearchFileError(
            QStringLiteral("falta la versión del formato, o no es un número entero positivo"));
    if (number > kFormatVersion) {
        throw SearchFileError(
            QStringLiteral("fue guardada por una versión más nueva de la "
                           "aplicación (formato %1; esta versión lee hasta el %2)")
                .arg(version.toVariant().toString())
                .arg(kFormatVersion));
    }
}

template <class Control> Control *control(const QWidget &window, const criteria::Criterion &c)
{
    auto *found = window.findChild<Control *>(controlName(c));
    if (!found)
        throw SearchFileError(QStringLiteral("falta el control \"%1\"").arg(controlName(c)));
    return found;
}

} // namespace

ControlKind controlKind(const criteria::Criterion &criterion)
{
    switch (criterion.rule) {
    case criteria::Rule::OnlyPrefix:
        return ControlKind::CheckBox;
    case criteria::Rule::DecisionKind:
    case criteria::Rule::Contains:
        return ControlKind::ComboBox;
    default:
        return ControlKind::LineEdit;
    }
}

Search::Search()
{
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        if (controlKind(criteria::kCriteria[i]) == ControlKind::CheckBox)
            controls[i] = true;
        else
            controls[i] = QString();
    }
}

QByteArray toJson(const Search &search)
{
    QJsonObject controls;
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        const ControlValue &value = search.controls[i];
        controls.insert(controlName(criteria::kCriteria[i]),
            std::holds_alternative<bool>(value) ? QJsonValue(std::get<bool>(value))
                                                : QJsonValue(std::get<QString>(value)));
    }
    QJsonObject unticked;
    for (size_t i = 0; i < checklists::kChecklists.size(); ++i) {
        const std::optional<QStringList> &entries = search.unticked[i];
        unticked.insert(checklistName(checklists::kChecklists[i]),
            entries ? QJsonValue(QJsonArray::fromStringList(*entries)) : QJsonValue());
    }
    QJsonObject root;
    root.insert(kFormatKey, kFormatName);
    root.insert(kVersionKey, kFormatVersion);
    root.insert(kControlsKey, controls);
    root.insert(kUntickedKey, unticked);
    root.insert(kIgnoreAccentsKey, search.ignoreAccents);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Search fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        throw SearchFileError(QStringLiteral("no es un archivo JSON válido (%1, en el byte %2)")
                                  .arg(error.errorString())
                                  .arg(error.offset));
    }
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(kFormatKey).toString() != kFormatName)
        throw SearchFileError(QStringLiteral("no es una búsqueda guardada por esta aplicación"));
    readVersion(root);

    Search search;
    const QJsonObject controls = objectMember(root, kControlsKey);
    for (auto it = controls.begin(); it != controls.end(); ++it) {
        const auto found = std::find_if(criteria::kCriteria.begin(), criteria::kCriteria.end(),
            [&](const criteria::Criterion &c) { return controlName(c) == it.key(); });
        if (found == criteria::kCriteria.end())
            throw SearchFileError(QStringLiteral("control desconocido \"%1\"").arg(it.key()));
        ControlValue &value
            = search.controls[static_cast<size_t>(found - criteria::kCriteria.begin())];
        if (controlKind(*found) == ControlKind::CheckBox) {
            if (!it.value().isBool())
                throw SearchFileError(
                    QStringLiteral("el valor de \"%1\" no es true ni false").arg(it.key()));
            value = it.value().toBool();
        } else {
            value = fieldText(it.value(), it.key());
        }
    }

    // Absent from the files written before the option existed, whose searches kept accents.
    if (root.contains(kIgnoreAccentsKey)) {
        if (!root.value(kIgnoreAccentsKey).isBool())
            throw SearchFileError(
                QStringLiteral("el valor de \"%1\" no es true ni false").arg(kIgnoreAccentsKey));
        search.ignoreAccents = root.value(kIgnoreAccentsKey).toBool();
    }

    const QJsonObject unticked = objectMember(root, kUntickedKey);
    for (auto it = unticked.begin(); it != unticked.end(); ++it) {
        const auto found
            = std::find_if(checklists::kChecklists.begin(), checklists::kChecklists.end(),
                [&](const checklists::Checklist &l) { return checklistName(l) == it.key(); });
        if (found == checklists::kChecklists.end())
            throw SearchFileError(QStringLiteral("lista desconocida \"%1\"").arg(it.key()));
        if (it.value().isNull())
            continue;
        if (!it.value().isArray())
            throw SearchFileError(
                QStringLiteral("las entradas de \"%1\" no son una lista").arg(it.key()));
        QStringList entries;
        for (const QJsonValue &entry : it.value().toArray()) {
            if (!entry.isString())
                throw SearchFileError(
                    QStringLiteral("una entrada de \"%1\" no es un texto").arg(it.key()));
            entries << entry.toString();
        }
        search.unticked[static_cast<size_t>(found - checklists::kChecklists.begin())] = entries;
    }
    return search;
}

Search readSearchFile(const QString &path)
{
    if (const QString problem = filesafety::inputProblem(path); !problem.isEmpty())
        throw SearchFileError(problem); // a named pipe would block the opening for ever
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SearchFileError(QStringLiteral("no se puede leer: %1").arg(file.errorString()));
    const QByteArray json = file.read(kMaximumFileSize + 1);
    if (json.size() > kMaximumFileSize)
        throw SearchFileError(
            QStringLiteral("el archivo es demasiado grande para ser una búsqueda"));
    return fromJson(json);
}

void writeSearchFile(const QString &path, const Search &search)
{
    writeFileAtomically(path, toJson(search));
}

Search capture(
    const QWidget &window, const ChecklistModels &models, const CustomSortFilterProxyModel &proxy)
{
    Search search;
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        const criteria::Criterion &c = criteria::kCriteria[i];
        switch (controlKind(c)) {
        case ControlKind::LineEdit:
            search.controls[i] = control<QLineEdit>(window, c)->text();
            break;
        case ControlKind::CheckBox:
            search.controls[i] = control<QCheckBox>(window, c)->isChecked();
            break;
        case ControlKind::ComboBox:
            search.controls[i] = control<QComboBox>(window, c)->currentText();
            break;
        }
    }
    if (const auto *option = window.findChild<QCheckBox *>(kIgnoreAccentsControl))
        search.ignoreAccents = option->isChecked();
    for (size_t i = 0; i < checklists::kChecklists.size(); ++i) {
        // A checklist restricts the cases from its first confirmation to the next reset.
        if (!proxy.filterExists(checklistName(checklists::kChecklists[i])))
            continue;
        QStringList unticked;
        const QStandardItemModel &model = *models[i];
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.item(r)->checkState() != Qt::Checked)
                unticked << model.item(r)->text();
        }
        search.unticked[i] = unticked;
    }
    return search;
}

Plan plan(const Search &search, const QWidget &window, const ChecklistModels &models)
{
    Plan p;
    p.ignoreAccents = search.ignoreAccents;
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        const criteria::Criterion &c = criteria::kCriteria[i];
        const ControlValue &value = search.controls[i];
        switch (controlKind(c)) {
        case ControlKind::LineEdit:
            control<QLineEdit>(window, c);
            p.controls[i] = std::get<QString>(value);
            break;
        case ControlKind::CheckBox:
            control<QCheckBox>(window, c);
            p.controls[i] = std::get<bool>(value);
            break;
        case ControlKind::ComboBox: {
            const QString &text = std::get<QString>(value);
            const int index = text.isEmpty() ? 0
                                             : control<QComboBox>(window, c)->findText(
                                                 text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index < 0) {
                throw SearchFileError(
                    QStringLiteral("\"%1\" no es una opción de \"%2\"").arg(text, controlName(c)));
            }
            p.controls[i] = index;
            break;
        }
        }
    }
    for (size_t i = 0; i < checklists::kChecklists.size(); ++i) {
        if (!search.unticked[i])
            continue;
        QSet<QString> present;
        const QStandardItemModel &model = *models[i];
        for (int r = 0; r < model.rowCount(); ++r)
            present.insert(model.item(r)->text());
        QStringList kept;
        for (const QString &entry : *search.unticked[i]) {
            if (present.contains(entry))
                kept << entry;
            else
                p.missing << QStringLiteral("%1: \"%2\"")
                                 .arg(QString::fromUtf8(checklists::kChecklists[i].title), entry);
        }
        p.unticked[i] = kept;
    }
    return p;
}

void apply(
    const Plan &plan, QWidget &window, const std::function<void(int, const QStringList &)> &confirm)
{
    if (auto *option = window.findChild<QCheckBox *>(kIgnoreAccentsControl))
        option->setChecked(plan.ignoreAccents);
    for (size_t i = 0; i < criteria::kCriteria.size(); ++i) {
        const criteria::Criterion &c = criteria::kCriteria[i];
        const auto &value = plan.controls[i];
        switch (controlKind(c)) {
        case ControlKind::LineEdit:
            control<QLineEdit>(window, c)->setText(std::get<QString>(value));
            break;
        case ControlKind::CheckBox:
            control<QCheckBox>(window, c)->setChecked(std::get<bool>(value));
            break;
        case ControlKind::ComboBox:
            control<QComboBox>(window, c)->setCurrentIndex(std::get<int>(value));
            break;
        }
    }
    for (size_t i = 0; i < checklists::kChecklists.size(); ++i) {
        if (plan.unticked[i])
            confirm(static_cast<int>(i), *plan.unticked[i]);
    }
}

QString missingReport(const Plan &plan)
{
    if (plan.missing.isEmpty())
        return {};
    // One line of reasonable length, however many entries a foreign database lacks.
    constexpr int kNamed = 5;
    QString named = plan.missing.mid(0, kNamed).join(QStringLiteral("; "));
    if (plan.missing.size() > kNamed)
        named += QStringLiteral(" y %1 más").arg(plan.missing.size() - kNamed);
    return QStringLiteral("aviso: la búsqueda desmarca %1 entradas que esta base de datos no tiene "
                          "y se ignoran: %2")
        .arg(plan.missing.size())
        .arg(named);
}

} // namespace savedsearch
