#pragma once

#include "filtering/checklists.h"
#include "filtering/searchcriteria.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>

class QMainWindow;
class QPushButton;
class QWidget;
namespace actions {
class Registry;
}

// The help of the main window. "Ayuda → Guía de uso" (F1) opens the guide at the chapter on the
// control that has the focus (at its start when that control has none), "Lenguaje de búsqueda" at
// the chapter on the query language. "¿Qué es esto?" (Shift+F1) says in a few sentences what the
// control that has the focus does, with a link to its chapter; where the focus has nothing to
// say, the next control clicked says it.
class HelpController : public QObject {
    Q_OBJECT
public:
    // The controls of the window that say what they do.
    struct Controls {
        std::array<QWidget *, criteria::kCount> criteria {};
        std::array<QPushButton *, checklists::kCount> lists {};
        QWidget *ignoreAccents = nullptr;
        QWidget *textSearch = nullptr;
        QWidget *caseTable = nullptr;
        QWidget *charts = nullptr;
        QWidget *tables = nullptr;
        QWidget *reset = nullptr;
        QWidget *analysisPanel = nullptr;
    };

    HelpController(QMainWindow &window, actions::Registry &registry, const Controls &controls);

    // The chapter of the guide on widget, or on the nearest of its parents that has one; empty
    // when none has.
    QString sectionOf(const QWidget *widget) const;
    // The guide, at the chapter on the control that has the focus.
    void showGuide();
    // What the control that has the focus does, or the mode in which a click asks a control.
    void whatsThis();

protected:
    // A link clicked in a control's "¿Qué es esto?" opens the guide there.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void explain(QWidget *control, const QString &text, const char *section);

    QMainWindow &window_;
    QHash<const QObject *, QString> sections_;
};
