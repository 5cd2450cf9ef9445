// The filter proxy: named predicates combined by AND, replaced in place, removed.
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "support/fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace schema::col;

namespace {
Predicate yearAtLeast()
{
    return [](const CaseRow &row, const FilterArg &arg) { return row.year >= std::get<int>(arg); };
}
Predicate idStartsWith()
{
    return [](const CaseRow &row, const FilterArg &arg) {
        return row.text(ID).startsWith(std::get<QString>(arg));
    };
}
} // namespace

class TestProxy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noPredicateShowsEverythingInOrder();
    void replaceKeepsOneEntryAndItsPlace();
    void predicatesCombineByAnd();
    void removingAbsentNameDoesNotRefilter();
    void removeAllAndRejectEverything();
    void rowsAcceptedWithoutOneName();

private:
    std::unique_ptr<fixture::Workspace> ws;
    std::unique_ptr<Database> db;
    std::unique_ptr<TableModel> model;
    std::unique_ptr<CustomSortFilterProxyModel> proxy;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList visibleIds() const;
};

void TestProxy::init()
{
    ws = std::make_unique<fixture::Workspace>();
    ws->writeCases({ fixture::makeRow("C-3", 1990), fixture::makeRow("OC-1", 1985),
        fixture::makeRow("C-1", 2000), fixture::makeRow("C-2", 1995) });
    db = std::make_unique<Database>(QStringLiteral("basededatos.db"));
    LoadedCases loaded = loadCases(*db);
    model = std::make_unique<TableModel>(std::move(loaded.rows), std::move(loaded.ids));
    proxy = std::make_unique<CustomSortFilterProxyModel>();
    proxy->setSourceModel(model.get());
    tester = std::make_unique<QAbstractItemModelTester>(
        proxy.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestProxy::cleanup()
{
    tester.reset();
    proxy.reset();
    model.reset();
    db.reset();
    ws.reset();
}

QStringList TestProxy::visibleIds() const
{
    QStringList ids;
    for (int r = 0; r < proxy->rowCount(); ++r)
        ids << proxy->headerData(r, Qt::Vertical).toString();
    return ids;
}

void TestProxy::noPredicateShowsEverythingInOrder()
{
    QCOMPARE(visibleIds(), (QStringList { "C-3", "OC-1", "C-1", "C-2" }));
}

void TestProxy::replaceKeepsOneEntryAndItsPlace()
{
    proxy->addFilterFunction("YearMin", yearAtLeast(), 1990);
    proxy->addFilterFunction("NoOC", idStartsWith(), QStringLiteral("C"));
    proxy->addFilterFunction("YearMin", yearAtLeast(), 1995);
    QCOMPARE(proxy->filterNames(), (QStringList { "YearMin", "NoOC" }));
    QCOMPARE(std::get<int>(*proxy->filterArgument("YearMin")), 1995);
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2" }));
    QVERIFY(proxy->filterExists("NoOC"));
    QVERIFY(!proxy->filterExists("Caratula"));
}

void TestProxy::predicatesCombineByAnd()
{
    proxy->addFilterFunction("YearMin", yearAtLeast(), 1985);
    QCOMPARE(proxy->rowCount(), 4);
    proxy->addFilterFunction("NoSentencias", idStartsWith(), QStringLiteral("OC"));
    QCOMPARE(visibleIds(), QStringList { "OC-1" });
    proxy->addFilterFunction("YearMin", yearAtLeast(), 1986);
    QCOMPARE(proxy->rowCount(), 0);
}

void TestProxy::removingAbsentNameDoesNotRefilter()
{
    proxy->addFilterFunction("YearMin", yearAtLeast(), 1995);
    QSignalSpy reset(proxy.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy removed(proxy.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(proxy.get(), &QAbstractItemModel::rowsInserted);
    proxy->removeFilterFunction("Caratula");
    QCOMPARE(reset.count() + removed.count() + inserted.count(), 0);
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2" }));
    proxy->removeFilterFunction("YearMin");
    QCOMPARE(proxy->rowCount(), 4);
    QVERIFY(proxy->filterNames().isEmpty());
}

void TestProxy::removeAllAndRejectEverything()
{
    proxy->removeAllFilters(); // on an empty set
    QCOMPARE(proxy->rowCount(), 4);
    proxy->addFilterFunction(
        "Nada", [](const CaseRow &, const FilterArg &) { return false; }, QStringList {});
    QCOMPARE(proxy->rowCount(), 0);
    proxy->removeAllFilters();
    QCOMPARE(visibleIds(), (QStringList { "C-3", "OC-1", "C-1", "C-2" }));
}

void TestProxy::rowsAcceptedWithoutOneName()
{
    const auto ids = [](const CaseRows &rows) {
        QStringList out;
        for (const CaseRow *row : rows)
            out << row->text(schema::col::ID);
        return out;
    };
    QCOMPARE(
        ids(proxy->rowsAcceptedWithout("YearMin")), (QStringList { "C-3", "OC-1", "C-1", "C-2" }));
    proxy->addFilterFunction("YearMin", yearAtLeast(), 1990);
    proxy->addFilterFunction("NoOC", idStartsWith(), QStringLiteral("C"));
    proxy->addFilterFunction(
        "YearMax", [](const CaseRow &row, const FilterArg &) { return row.year <= 1995; }, 0);
    QCOMPARE(visibleIds(), (QStringList { "C-3", "C-2" }));
    // Each name left out in turn; a name not installed leaves the visible cases, in source order.
    QCOMPARE(ids(proxy->rowsAcceptedWithout("YearMin")), (QStringList { "C-3", "C-2" }));
    QCOMPARE(ids(proxy->rowsAcceptedWithout("NoOC")), (QStringList { "C-3", "C-2" }));
    QCOMPARE(ids(proxy->rowsAcceptedWithout("YearMax")), (QStringList { "C-3", "C-1", "C-2" }));
    QCOMPARE(ids(proxy->rowsAcceptedWithout("Caratula")), (QStringList { "C-3", "C-2" }));
    proxy->addFilterFunction("YearMin", yearAtLeast(), 1980);
    QCOMPARE(ids(proxy->rowsAcceptedWithout("NoOC")), (QStringList { "C-3", "OC-1", "C-2" }));
    // The view is not touched.
    QCOMPARE(visibleIds(), (QStringList { "C-3", "C-2" }));
}

QTEST_GUILESS_MAIN(TestProxy)
#include "tst_proxy.moc"
