#pragma once

#include "filtering/checklists.h"
#include "filtering/facets.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

class CustomSortFilterProxyModel;
class QLabel;
class QPushButton;
class QStatusBar;

// What the main window says about the cases it shows, kept true after every change of the
// filter: the counter "N de M casos" with the number of active criteria and checklists, a
// permanent widget of the status bar (messages come and go beside it), and on the button of each
// checklist that restricts the cases, how many of its entries are ticked.
class ReadingStatus : public QObject {
    Q_OBJECT
public:
    // buttons: the main-window buttons of the checklists, in the order of checklists::kChecklists;
    // their texts now are the ones shown while a list restricts nothing.
    ReadingStatus(QStatusBar &bar, const std::array<QPushButton *, checklists::kCount> &buttons,
        QObject *parent);

    // Follows proxy from now on (the window makes a new one for each database it opens).
    void watch(const CustomSortFilterProxyModel *proxy);
    // Brings the counter and the buttons up to date with the proxy.
    void refresh();

    QLabel *counter() const { return counter_; }

    // "37 de 397 casos · criterios activos: 2 · listas activas: 1".
    static QString counterText(int visible, int total, int criteria, int lists);
    // "Lista de Países (3 de 25)".
    static QString figure(int ticked, int total);

private:
    void showSelection(size_t list, const facets::Selection &selection);

    QLabel *counter_;
    std::array<QPushButton *, checklists::kCount> buttons_;
    QStringList baseTexts_;
    QPointer<const CustomSortFilterProxyModel> proxy_;
    // The selection of each list as last worked out, and the argument it was worked out from;
    // the argument is shared with the proxy, so seeing that it has not changed costs nothing.
    struct Known {
        bool installed = false;
        QStringList values;
        facets::Selection selection;
        bool valid = false;
    };
    std::array<Known, checklists::kCount> known_;
};
