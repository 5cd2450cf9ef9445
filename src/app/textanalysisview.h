#pragma once

#include "analysis/textanalysis.h"
#include "filtering/checklists.h"

#include <QWidget>

#include <optional>

class PlotCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QVBoxLayout;
class TextTableModel;
namespace textanalyses {
struct Result;
}

// "Análisis del texto", a page of the analysis panel: the choice of one of the four text
// analyses and its options (the collocates' window and minimum, the trend's split by a
// checklist, "Omitir palabras vacías"), the line that says what is counted, the sortable table
// with "Copiar" and "Guardar datos…", and the trend's figure with "Guardar imagen…". What it
// shows is computed elsewhere (the panel, off the window's thread); it says when its choices
// change and which word a double-click chose.
class TextAnalysisView : public QWidget {
    Q_OBJECT
public:
    // Messages go to the status bar of messages' window.
    explicit TextAnalysisView(QWidget &messages);
    ~TextAnalysisView() override;

    textanalysis::Kind kind() const;
    int window() const;
    int minimum() const;
    bool omitStopWords() const;
    std::optional<checklists::Id> split() const;

    QComboBox *choice() const { return choice_; }
    QSpinBox *windowBox() const { return window_; }
    QSpinBox *minimumBox() const { return minimum_; }
    QCheckBox *stopWordsBox() const { return stopWords_; }
    QComboBox *splitChoice() const { return split_; }
    QTableView *tableView() const { return view_; }
    TextTableModel &model() const { return *model_; }
    QLabel *notice() const { return notice_; }
    QLabel *caption() const { return caption_; }
    // The trend's figure (null for the other analyses).
    PlotCanvas *canvas() const { return canvas_; }
    // The analysis shown now, and the window of the collocates shown.
    textanalysis::Kind shownKind() const { return shownKind_; }
    int shownWindow() const { return shownWindow_; }

    // Shows the result of the analysis kind (computed with the window given), under caption.
    void show(textanalysis::Kind kind, int window, const textanalyses::Result &result,
        const QString &caption);

    // "Copiar": the whole table (or the selected cells, with Ctrl+C) as tab-separated text.
    void copy(bool selectedOnly);
    // The trend's figure to path, its format by the extension.
    bool saveImageTo(const QString &path);

signals:
    // An analysis or an option was changed.
    void choiceChanged();
    // A double-click on the word of a row of a word list.
    void wordChosen(textanalysis::Kind kind, const QString &word);

private:
    void showOptions();
    void saveImage();

    QWidget &messages_;
    QComboBox *choice_;
    QSpinBox *window_;
    QSpinBox *minimum_;
    QComboBox *split_;
    QCheckBox *stopWords_;
    QWidget *windowPart_;
    QWidget *splitPart_;
    QLabel *caption_;
    QPushButton *saveImage_;
    QVBoxLayout *canvasSlot_;
    QWidget *figurePart_;
    QTableView *view_;
    TextTableModel *model_;
    QLabel *notice_;
    PlotCanvas *canvas_ = nullptr;
    textanalysis::Kind shownKind_ = textanalysis::Kind::Frequencies;
    int shownWindow_ = textanalysis::kDefaultWindow;
};
