#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QImage;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// "Guía de uso": the guide for researchers that is installed with the application (a Markdown
// file, guia/guia.md among the resources, with its pictures beside it), in a window of its own
// that stays open beside the others. A contents list at its side follows the chapter read, and
// Ctrl+F searches the whole guide.
class GuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget *parent = nullptr);

    // Reads the guide from file; when it cannot be read, the window says so instead (and the
    // line is returned, empty on success).
    QString load(const QString &file);

    // Scrolls to the heading whose anchor is section (as guide::anchorOf makes it); false,
    // leaving the place as it was, when the guide has no such heading.
    bool showSection(const QString &section);
    // The anchors of the guide's headings, in order.
    QStringList sections() const;
    // The anchor of the chapter or section read now (the last heading at or above the top).
    QString currentSection() const;

    // Finds the next (or previous) place of text after (before) the selection, from the other
    // end when there is none further, and selects it; says in the window whether it was found.
    bool find(const QString &text, bool backward = false);

    QTextBrowser &browser() const { return *browser_; }
    QLineEdit &findField() const { return *find_; }
    QTreeWidget &contents() const { return *contents_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followLink(const QUrl &url);
    void markCurrentSection();
    void fitPictures();
    void scrollTo(const QString &anchor);

    QTreeWidget *contents_;
    QTextBrowser *browser_;
    QLineEdit *find_;
    QLabel *findStatus_;
    struct Heading {
        QString anchor;
        int position; // in the document
        QTreeWidgetItem *item;
    };
    std::vector<Heading> headings_;
    struct Picture {
        int position; // in the document
        QSize size; // its own
    };
    std::vector<Picture> pictures_;
    bool fitPending_ = false;
    // The chapter last opened, while the reader has not moved from it.
    QString opened_;
};

namespace guide {

// The chapters that the application points to (the anchors of their headings in guia.md; a
// test checks that the guide has each).
inline constexpr const char *kFirstSteps = "primeros-pasos-con-la-base-de-ejemplo";
inline constexpr const char *kTable = "la-tabla-de-casos";
inline constexpr const char *kSearchPanel = "el-panel-de-búsqueda-y-el-contador";
inline constexpr const char *kChecklists = "las-listas-de-selección";
inline constexpr const char *kTextSearch = "buscar-en-todo-el-texto";
inline constexpr const char *kQueryLanguage = "el-lenguaje-de-búsqueda";
inline constexpr const char *kRecord = "la-ficha-del-caso";
inline constexpr const char *kConcordance = "la-concordancia";
inline constexpr const char *kAnalysisPanel = "el-panel-de-análisis";
inline constexpr const char *kUndo = "deshacer-y-rehacer-la-búsqueda";
inline constexpr const char *kCharts = "gráficos-y-tablas";
inline constexpr const char *kTextAnalyses = "los-análisis-del-texto";
inline constexpr const char *kExports = "exportar-casos-citas-y-figuras";
inline constexpr const char *kSavedSearches = "las-búsquedas-guardadas";
inline constexpr const char *kCommandLine = "la-línea-de-órdenes";
inline constexpr const char *kKeyboard = "el-teclado";
inline constexpr const char *kDatabases = "lo-que-la-aplicación-nunca-hace-con-una-base-de-datos";
inline const std::vector<const char *> kPointedTo { kFirstSteps, kTable, kSearchPanel, kChecklists,
    kTextSearch, kQueryLanguage, kRecord, kConcordance, kAnalysisPanel, kUndo, kCharts,
    kTextAnalyses, kExports, kSavedSearches, kCommandLine, kKeyboard, kDatabases };

// The anchor of a heading, as the repository's web pages make it too, so that a link of the
// guide works in both: lower case, every character but letters, marks, digits, "-", "_" and
// spaces left out, each space a "-" ("Las búsquedas guardadas" is "las-búsquedas-guardadas").
QString anchorOf(const QString &heading);

// The guide's file among the resources.
QString file();
// A picture of the guide, named as its text names it; a null image when it cannot be read.
QImage picture(QTextBrowser &browser, const QString &name);

// Shows the one guide window of the application (made, and read, the first time), raised and
// at section when one is given; it closes with the application. Throws Error when the guide
// cannot be read.
GuideWindow &show(const QString &section = QString());
// The guide window when one is open, or null.
GuideWindow *shown();

// A link into the guide for a text that the user reads in the application ("What's This"):
// its href is "#section" (guide::show opens it).
QString link(const QString &section, const QString &title);

} // namespace guide
