// A whole day of a shop, end to end: the owner sets up, a cashier sells through the till by
// keyboard and scanner while the connection comes and goes, the owner looks back and closes the
// day, and the backend holds every sale once.
#include "owner_steps.h"

#include <cmath>
#include <numeric>

using namespace corvanta;
using namespace corvanta::test;

namespace {

TEST_P(ShopDayTest, OneDayFromSetUpToDayClose)
{
    // The owner sets the shop up.
    signIn(kOwnerEmail, QStringLiteral("/home"));
    addLoopbackPrinter();
    const QString juice = createScannedProduct();
    const QJsonObject dates = createWeighedProduct();
    const QString datesId = dates.value(QStringLiteral("id")).toString();
    EXPECT_EQ(dates.value(QStringLiteral("unit")).toString(), QStringLiteral("kg"));
    EXPECT_TRUE(dates.value(QStringLiteral("isLooseGood")).toBool());
    recordPurchaseFromNewSupplier(juice);
    setPromotion(dates, 90);
    ASSERT_EQ(stockOf(juice), 30) << "20 made, 10 bought";
    const QString datesCode = dates.value(QStringLiteral("barcode")).toString();
    const QHash<QString, double> owedBefore = dues();
    const QStringList salesBefore = saleIds(backendSales());
    const Figures figuresBefore = lookBack();
    expectOneDay(figuresBefore);
    // The drawer already holds what the demo shop's own records of the day moved.
    const QJsonObject drawerBefore = drawer();
    logOut();

    // A cashier sells on the same device. The device changed hands, so the till loads the
    // catalogue afresh; on a stormy day its first answer is a server error, which the till gets
    // over.
    if (GetParam().weather == Weather::stormy)
        backend.fault("GET", "/products/sync", fake::Fault::answer(kDown).once());
    signIn(kCashierEmail, QStringLiteral("/pos"));
    if (GetParam().weather == Weather::stormy) {
        catchUpCatalogue();
        EXPECT_EQ(backend.faultsApplied("GET", "/products/sync"), 1);
    }
    PosScreen &screen = till();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.searchField()->hasFocus(); }, 10000));
    QList<Sold> sold;

    scan(kScannedCode);
    scan(kScannedCode);
    scan(kRiceCode);
    waitForLines(2);
    sold.append(payCash(QStringLiteral("1000")));
    EXPECT_EQ(sold.last().total, 555);
    EXPECT_EQ(sold.last().lines, (QStringList{QStringLiteral("2 × Mango Juice 1 l"),
                                              QStringLiteral("1 × Miniket Rice 5 kg")}));

    // A customer's cart waits while others pay.
    scan(kRiceCode);
    waitForLines(1);
    press(Qt::Key_N, Qt::AltModifier);
    waitForLines(0);

    dropConnection();
    scan(kOilCode);
    waitForLines(1);
    openCheckoutWith(QStringLiteral("BKASH"));
    click(QStringLiteral("paymentComplete"));
    sold.append(completeAndPrint());

    // The customer's cart comes back once the one before them has paid.
    waitForLines(1);
    EXPECT_EQ(screen.cart().items().constFirst().productName, QStringLiteral("Miniket Rice 5 kg"));
    sold.append(payCash(QStringLiteral("500")));
    EXPECT_EQ(sold.last().total, 395);

    scan(kTeaCode);
    waitForLines(1);
    openCheckoutWith(QStringLiteral("CREDIT"));
    waitShown(QStringLiteral("paymentCustomerRow"));
    click(QStringLiteral("paymentCustomerRow"));
    click(QStringLiteral("paymentComplete"));
    sold.append(completeAndPrint());
    EXPECT_EQ(sold.last().total, 229) << "the tea's promotion price";
    restoreConnection();

    type(QStringLiteral("1.5"));
    type(QStringLiteral("*"));
    scan(datesCode);
    waitForLines(1);
    EXPECT_EQ(screen.cart().items().constFirst().quantity, 1.5);
    sold.append(payCash(QStringLiteral("200")));
    EXPECT_EQ(sold.last().total, 135) << "1.5 kg at the promotion's 90";
    EXPECT_EQ(sold.last().lines, QStringList{QStringLiteral("1.5 × Loose Dates")});
    waitUntilSent();
    logOut();

    for (int offline = 1; offline <= 3; ++offline) {
        EXPECT_TRUE(sold.at(offline).receiptNumber.startsWith(u'T'))
            << "sold offline: " << sold.at(offline).receiptNumber.toStdString();
    }

    // The owner looks back at the day and closes it.
    signIn(kOwnerEmail, QStringLiteral("/home"));
    QList<QJsonObject> today;
    for (const QJsonObject &sale : backendSales()) {
        if (!salesBefore.contains(sale.value(QStringLiteral("id")).toString()))
            today.append(sale);
    }
    ASSERT_EQ(today.size(), 5);
    QStringList receipts;
    QList<double> totals;
    for (const QJsonObject &sale : today) {
        receipts.append(sale.value(QStringLiteral("receiptNumber")).toString());
        totals.append(sale.value(QStringLiteral("total")).toDouble());
    }
    for (const Sold &each : sold) {
        SCOPED_TRACE(each.receiptNumber.toStdString());
        EXPECT_TRUE(totals.contains(each.total));
        // A sale made offline prints the till's own number; the backend numbers it when it
        // arrives.
        if (!each.receiptNumber.startsWith(u'T')) {
            EXPECT_EQ(totals.value(receipts.indexOf(each.receiptNumber)), each.total);
        }
    }
    expectInHistory(receipts);
    expectOneTimePerSale(receipts, sold);
    const Figures figures = lookBack();
    expectOneDay(figures);
    EXPECT_EQ(figures.homeSales, figuresBefore.homeSales + 5);
    EXPECT_EQ(figures.reportSales, figuresBefore.reportSales + 5);
    EXPECT_NEAR(figures.reportRevenue,
                figuresBefore.reportRevenue + std::accumulate(totals.begin(), totals.end(), 0.0),
                0.005);
    QHash<QString, double> owed = dues();
    QString customer;
    for (auto each = owed.cbegin(); each != owed.cend(); ++each) {
        if (each.value() != owedBefore.value(each.key()))
            customer = each.key();
    }
    ASSERT_FALSE(customer.isEmpty()) << "nobody owes the credit sale";
    receivePayment(customer, QStringLiteral("100"));
    recordExpense(QStringLiteral("50"));
    const Figures closing = lookBack();
    expectOneDay(closing);
    EXPECT_NEAR(closing.expensesToday, figuresBefore.expensesToday + 50, 0.005);
    // The drawer: what it held before the till's day, the cash sales, the customer's cash, less
    // the expense.
    const double cashTaken = sold.at(0).total + sold.at(2).total + sold.at(4).total;
    EXPECT_NEAR(closing.listedCash, figuresBefore.listedCash + cashTaken, 0.005);
    const double expected =
        std::round((expectedCash(drawerBefore) + cashTaken + 100 - 50) * 100) / 100;
    closeDay(expected, expected, closing);

    // What the backend holds at the end.
    const QStringList ids = saleIds(backendSales());
    EXPECT_EQ(ids.size(), salesBefore.size() + 5);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "a sale twice";
    EXPECT_EQ(stockOf(juice), 28);
    EXPECT_EQ(stockOf(datesId), 8.5);
    owed = dues();
    for (auto each = owed.cbegin(); each != owed.cend(); ++each) {
        const double change = each.key() == customer ? sold.at(3).total - 100 : 0;
        EXPECT_NEAR(each.value(), owedBefore.value(each.key()) + change, 0.005)
            << each.key().toStdString();
    }
    const QJsonObject day = get(QStringLiteral("/day-close")).object();
    const QJsonObject breakdown = day[QLatin1String("breakdown")].toObject();
    const std::pair<const char *, double> moved[] = {
        {"cashSales", cashTaken}, {"cashOnCredit", 0},  {"cashCollections", 100},
        {"cashExpenses", 50},     {"cashPurchases", 0},
    };
    for (const auto &[flow, amount] : moved) {
        EXPECT_NEAR(breakdown[QLatin1String(flow)].toDouble(),
                    drawerBefore[QLatin1String(flow)].toDouble() + amount, 0.005)
            << flow;
    }
    EXPECT_EQ(drawerBefore[QLatin1String("cashPurchases")].toDouble(), 400)
        << "the part of the purchase paid in cash";
    const QJsonObject close = day[QLatin1String("close")].toObject();
    EXPECT_EQ(close[QLatin1String("expectedCash")].toDouble(), expected);
    EXPECT_EQ(close[QLatin1String("countedCash")].toDouble(), expected);
    EXPECT_EQ(close[QLatin1String("difference")].toDouble(), 0);
    EXPECT_EQ(pendingOutbox(), 0) << "nothing is left unsent";
    EXPECT_EQ(printer.received.size(), printed)
        << "nothing printed but the test and the five receipts";
}

// The day begins in the shop's morning; in its evening, when a time of the shop's clock that was
// taken for UTC and moved on by the zone's offset would fall on the next day; and after the
// shop's midnight, while the date in UTC is still the day before.
INSTANTIATE_TEST_SUITE_P(
    ShopClock, ShopDayTest,
    ::testing::Values(DayCase{"CalmMorning", Weather::calm, QTime(9, 30)},
                      DayCase{"StormyEvening", Weather::stormy, QTime(20, 30)},
                      DayCase{"CalmAfterMidnight", Weather::calm, QTime(0, 30)}),
    [](const ::testing::TestParamInfo<DayCase> &day) { return std::string(day.param.name); });

} // namespace
