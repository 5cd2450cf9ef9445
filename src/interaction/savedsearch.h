#pragma once

#include "filtering/checklists.h"
#include "filtering/searchcriteria.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>

class CustomSortFilterProxyModel;
class QStandardItemModel;
class QWidget;

// A saved search: the value of every control of the search panel and the entries that each
// confirmed checklist leaves unticked, kept in a small JSON file so that a search can be repeated
// later, on another machine or by a colleague:
//
//   { "formato": "voranzev-busqueda", "version": 1,
//     "controles": { "textInputBuscar": "Perú", "chkOCS": false, "tipoSentCombo": "Fondo", ... },
//     "desmarcadas": { "PaisesLista": ["Chile"], "Formulas": null, ... },
//     "ignorarTildes": false }
//
// Controls are named by object name, combo boxes saved by the text of their chosen item;
// checklists by the name of their predicate: null for a checklist that restricts nothing (not
// confirmed since the last reset), otherwise the entries it leaves unticked (perhaps none).
// "ignorarTildes" is the option of the same name; a file without it searched with accents.
namespace savedsearch {

// The format this version writes, and the newest it reads.
inline constexpr int kFormatVersion = 1;
// The largest file read: a search takes a few kilobytes, a long checklist a few hundred.
inline constexpr qint64 kMaximumFileSize = 16 * 1024 * 1024;
// The longest text a search field holds (a line edit's own limit).
inline constexpr int kMaximumFieldLength = 32767;

// A search file that cannot be used: unreadable, malformed, from a newer version, or naming a
// control value that this version does not have. what() says why, in Spanish.
class SearchFileError : public std::runtime_error {
public:
    explicit SearchFileError(const QString &reason);
};

enum class ControlKind { LineEdit, CheckBox, ComboBox };
ControlKind controlKind(const criteria::Criterion &criterion);

// The value of one control: the text of a line edit or of a combo box's chosen item (empty for a
// combo box left out of a file: its neutral first item), whether a check box is ticked.
using ControlValue = std::variant<QString, bool>;

struct Search {
    // In the order of criteria::kCriteria; neutral values unless set.
    std::array<ControlValue, criteria::kCount> controls;
    // In the order of checklists::kChecklists: the unticked entries of each confirmed checklist.
    std::array<std::optional<QStringList>, checklists::kCount> unticked;
    // Whether the free-text fields were compared without accents ("Ignorar tildes").
    bool ignoreAccents = false;

    Search();
};

// The checklist models, in the order of checklists::kChecklists.
using ChecklistModels = std::array<const QStandardItemModel *, checklists::kCount>;

QByteArray toJson(const Search &search);
// Reads a search, checking every member's type and size; throws SearchFileError.
Search fromJson(const QByteArray &json);

// Reads path (at most kMaximumFileSize bytes); throws SearchFileError.
Search readSearchFile(const QString &path);
// Writes path whole or not at all; throws FileWriteError.
void writeSearchFile(const QString &path, const Search &search);

// The search that the window's panel, the checklists and the proxy hold now.
Search capture(
    const QWidget &window, const ChecklistModels &models, const CustomSortFilterProxyModel &proxy);

// A search resolved against the open window, before anything changes.
struct Plan {
    // Per control: the text of a line edit, the tick of a check box, the index of a combo box.
    std::array<std::variant<QString, bool, int>, criteria::kCount> controls;
    // Per checklist: the unticked entries that the checklist has, or nothing to confirm.
    std::array<std::optional<QStringList>, checklists::kCount> unticked;
    // The unticked entries that the open database does not have, as "title: entry".
    QStringList missing;
    bool ignoreAccents = false;
};

// Resolves search against window and models; throws SearchFileError when a combo box has no item
// of the saved text. Changes nothing.
Plan plan(const Search &search, const QWidget &window, const ChecklistModels &models);

// Sets every control of window to the plan's value, each change running the control's handler as
// a user's edit does, then calls confirm(checklist id, unticked entries) for each checklist to
// confirm. The panel is expected neutral (reset) before.
void apply(const Plan &plan, QWidget &window,
    const std::function<void(int, const QStringList &)> &confirm);

// One line for the status bar naming the entries that were ignored; empty when there are none.
QString missingReport(const Plan &plan);

} // namespace savedsearch
