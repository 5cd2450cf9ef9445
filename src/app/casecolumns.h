#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QHeaderView;
class QMenu;
class QPoint;
class QTableView;

// The case table's columns as the user arranges them: the header's context menu ticks each of
// the 28 columns shown or hidden and has "Restablecer columnas"; a column is dragged to another
// place by its header; widths, order and visibility are remembered. A hidden column's criterion
// still filters (this is only what is shown). While a query over the text is active, its column
// "Fragmento" stands right after "Carátula".
class CaseColumns : public QObject {
    Q_OBJECT
public:
    explicit CaseColumns(QTableView &table);

    // The columns as the form first shows them, then as the user left them (after each new
    // model of the table).
    void restore();
    // The columns as the form first shows them, and nothing remembered.
    void reset();
    // The header's context menu at pos (of the header), made afresh at each request.
    QMenu *menuAt(const QPoint &pos);

    // The layout as it is remembered (see settings::tableColumns).
    QStringList layout() const;
    void applyLayout(const QStringList &layout);

private:
    void showDefaults();
    void remember();
    void placePassages();
    // The column "Fragmento", or -1 while there is none.
    int passageColumn() const;

    QTableView &table_;
    QHeaderView &header_;
    QPointer<QAbstractItemModel> model_;
    bool applying_ = false;
    int passageWidth_;
};
