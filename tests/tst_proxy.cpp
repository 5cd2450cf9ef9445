// The filter proxy: the tests of a search's parts combined by AND, replaced, removed.
#include "data/database.h"
#include "data/tablemodel.h"
#include "filtering/customsortfilterproxymodel.h"
#include "support/fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace schema::col;

namespace {

// The lambda captures year by value, so the test stays valid after this function returns. The
// bound is inclusive: yearAtLeast(1990) accepts a case of 1990.
RowTest yearAtLeast(int year)
{
    return RowTest::of([year](const CaseRow &row) { return row.year >= year; });
}
// The comparison is case-sensitive and anchored at the start: "C" accepts C-1 but rejects OC-1,
// which contains a C further on.
RowTest idStartsWith(const QString &prefix)
{
    return RowTest::of([prefix](const CaseRow &row) { return row.text(ID).startsWith(prefix); });
}

// The parts serve as keys here. The tests below attach to them whatever predicate suits the four
// rows.
const SearchPart kYearMin = SearchPart::of(criteria::YearMin);
const SearchPart kYearMax = SearchPart::of(criteria::YearMax);
const SearchPart kNoOC = SearchPart::of(criteria::NoOC);
const SearchPart kNoSentencias = SearchPart::of(criteria::NoSentencias);
const SearchPart kCaratula = SearchPart::of(criteria::Caratula);

} // namespace

// Each test starts from a fresh chain of workspace, database, model and proxy built by init(),
// sets filters on the proxy and compares the identifiers it still shows. cleanup() takes the chain
// down again, users before what they use.
class TestProxy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noPredicateShowsEverythingInOrder();
    void replaceKeepsOneEntryAndItsPlace();
    void predicatesCombineByAnd();
    void oneLayoutChangePerFiltering();
    void removeAllAndRejectEverything();
    void rowsAcceptedWithoutOnePart();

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
    // The rows are out of order by identifier and by year, so an expected list in this order
    // proves source order and not a sort.
    ws->writeCases({ fixture::makeRow("C-3", 1990), fixture::makeRow("OC-1", 1985),
        fixture::makeRow("C-1", 2000), fixture::makeRow("C-2", 1995) });
    db = std::make_unique<Database>(QStringLiteral("basededatos.db"));
    LoadedCases loaded = loadCases(*db);
    // The rows and ids are moved out of loaded, which must not be read afterwards.
    model = std::make_unique<TableModel>(std::move(loaded.rows), std::move(loaded.ids));
    proxy = std::make_unique<CustomSortFilterProxyModel>();
    proxy->setSourceModel(model.get());
    // The tester listens to the proxy for the whole test, so an inconsistent model signal during
    // setFilter fails the test too.
    tester = std::make_unique<QAbstractItemModelTester>(
        proxy.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestProxy::cleanup()
{
    // Reverse order of init(): the tester watches the proxy, and the proxy reads the model.
    tester.reset();
    proxy.reset();
    model.reset();
    db.reset();
    ws.reset();
}

QStringList TestProxy::visibleIds() const
{
    QStringList ids;
    // The identifiers come from the vertical header and are left unsorted, so comparisons check
    // order as well as content.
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
    SearchFilter filter;
    filter.set(kYearMin, yearAtLeast(1990));
    filter.set(kNoOC, idStartsWith(QStringLiteral("C")));
    // The second bound for the same part replaces the first, so C-3 of 1990 drops out while 1995
    // and 2000 stay.
    filter.set(kYearMin, yearAtLeast(1995));
    proxy->setFilter(filter);
    QVERIFY(proxy->filter().restricts(kYearMin));
    QVERIFY(proxy->filter().restricts(kNoOC));
    QVERIFY(!proxy->filter().restricts(kCaratula));
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2" }));
}

void TestProxy::predicatesCombineByAnd()
{
    SearchFilter filter;
    // 1985 is the earliest year of the fixture, so all four rows pass.
    filter.set(kYearMin, yearAtLeast(1985));
    proxy->setFilter(filter);
    QCOMPARE(proxy->rowCount(), 4);
    filter.set(kNoSentencias, idStartsWith(QStringLiteral("OC")));
    proxy->setFilter(filter);
    QCOMPARE(visibleIds(), QStringList { "OC-1" });
    // OC-1 is the one row the prefix allows, and its year 1985 now fails, so no row meets both
    // tests.
    filter.set(kYearMin, yearAtLeast(1986));
    proxy->setFilter(filter);
    QCOMPARE(proxy->rowCount(), 0);
}

// Whatever the filter does, the view hears of it once, as one change of layout.
void TestProxy::oneLayoutChangePerFiltering()
{
    SearchFilter filter;
    filter.set(kYearMin, yearAtLeast(1995));
    // The spies start before the first setFilter, so they count the two calls below.
    QSignalSpy layout(proxy.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy removed(proxy.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(proxy.get(), &QAbstractItemModel::rowsInserted);
    proxy->setFilter(filter);
    QCOMPARE(visibleIds(), (QStringList { "C-1", "C-2" }));
    // An empty test takes the part out of the filter, which is then empty again.
    filter.set(kYearMin, {});
    proxy->setFilter(filter);
    QCOMPARE(proxy->rowCount(), 4);
    QVERIFY(filter.empty());
    QCOMPARE(layout.count(), 2);
    QCOMPARE(removed.count() + inserted.count(), 0);
}

void TestProxy::removeAllAndRejectEverything()
{
    proxy->setFilter(SearchFilter()); // nothing to remove
    QCOMPARE(proxy->rowCount(), 4);
    SearchFilter nothing;
    // A test that rejects every row still counts as a restriction, unlike an empty one.
    nothing.set(kCaratula, RowTest::of([](const CaseRow &) { return false; }));
    proxy->setFilter(nothing);
    QCOMPARE(proxy->rowCount(), 0);
    proxy->setFilter(SearchFilter());
    QCOMPARE(visibleIds(), (QStringList { "C-3", "OC-1", "C-1", "C-2" }));
}

void TestProxy::rowsAcceptedWithoutOnePart()
{
    const auto ids = [](const CaseRows &rows) {
        QStringList out;
        for (const CaseRow *row : rows)
            out << row->text(schema::col::ID);
        return out;
    };
    QCOMPARE(
        ids(proxy->rowsAcceptedWithout(kYearMin)), (QStringList { "C-3", "OC-1", "C-1", "C-2" }));
    // OC-1 fails the lower bound and the prefix, and C-1 of 2000 fails the upper bound.
    SearchFilter filter;
    filter.set(kYearMin, yearAtLeast(1990));
    filter.set(kNoOC, idStartsWith(QStringLiteral("C")));
    filter.set(kYearMax, RowTest::of([](const CaseRow &row) { return row.year <= 1995; }));
    proxy->setFilter(filter);
    QCOMPARE(visibleIds(), (QStringList { "C-3", "C-2" }));
    // Each part left out in turn; a part that restricts nothing leaves the visible cases, in
    // source order.
    QCOMPARE(ids(proxy->rowsAcceptedWithout(kYearMin)), (QStringList { "C-3", "C-2" }));
    // OC-1 stays out even without the prefix test, because 1985 is below 1990.
    QCOMPARE(ids(proxy->rowsAcceptedWithout(kNoOC)), (QStringList { "C-3", "C-2" }));
    QCOMPARE(ids(proxy->rowsAcceptedWithout(kYearMax)), (QStringList { "C-3", "C-1", "C-2" }));
    QCOMPARE(ids(proxy->rowsAcceptedWithout(kCaratula)), (QStringList { "C-3", "C-2" }));
    // With the bound at 1980 the prefix alone holds OC-1 back, so leaving that part out returns
    // it, in its source place.
    filter.set(kYearMin, yearAtLeast(1980));
    proxy->setFilter(filter);
    QCOMPARE(ids(proxy->rowsAcceptedWithout(kNoOC)), (QStringList { "C-3", "OC-1", "C-2" }));
    // The view is not touched.
    QCOMPARE(visibleIds(), (QStringList { "C-3", "C-2" }));
}

QTEST_GUILESS_MAIN(TestProxy)
#include "tst_proxy.moc"
