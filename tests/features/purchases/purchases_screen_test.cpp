#include "features/purchases/screens/purchases_screen.h"

#include "core/widgets/responsive_table_or_cards.h"
#include "features/purchases/providers/purchases_provider.h"

#include "purchase_screens_fixture.h"

#include <QLabel>
#include <QTableView>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

QByteArray purchase(const char *id, const char *vendor, double total, double paid,
                    const char *status)
{
    return QStringLiteral(R"({"id":"%1","storeId":"s1","userId":"u1","vendorName":"%2",)"
                          R"("invoiceNumber":"INV-%1","purchaseDate":"2024-12-30",)"
                          R"("totalAmount":%3,"paymentMethod":"CASH","paymentStatus":"%5",)"
                          R"("paidAmount":%4,"createdAt":"2024-12-30","updatedAt":"2024-12-30"})")
        .arg(QString::fromLatin1(id), QString::fromLatin1(vendor))
        .arg(total)
        .arg(paid)
        .arg(QString::fromLatin1(status))
        .toUtf8();
}

class PurchasesScreenTest : public PurchaseScreensTest
{
protected:
    PurchasesScreenTest()
    {
        backend.on("GET", "/stock-purchases/summary",
                   FakeResponse::json(R"({"total":5400.5,"outstandingTotal":1250,"count":4})"));
        backend.on("GET", "/stock-purchases", [](const fake::RecordedRequest &request) {
            const bool second = request.query.queryItemValue(QStringLiteral("page")) == u"2";
            const QList<QByteArray> rows =
                second ? QList<QByteArray>{purchase("p3", "Karim Traders", 300, 0, "UNPAID")}
                       : QList<QByteArray>{purchase("p1", "Fresh Farm", 1000, 400, "PARTIAL"),
                                           purchase("p2", "Daily Foods", 250.5, 0, "UNPAID"),
                                           purchase("p4", "Rahim Store", 800, 800, "PAID")};
            return FakeResponse::json("{\"data\":[" + rows.join(',') +
                                      "],\"total\":4,\"page\":1,\"limit\":20,\"totalPages\":2}");
        });
    }

    PurchasesScreen &openList(int width = kDesktopWidth)
    {
        PurchasesScreen &screen = openAt<PurchasesScreen>(QStringLiteral("/purchases"), width);
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.provider().loaded(); }, 5000));
        QTest::qWait(100);
        return screen;
    }

    void clickRow(PurchasesScreen &screen, int row)
    {
        QTableView *table = screen.list()->tableView();
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    }
};

TEST_F(PurchasesScreenTest, ThreePurchasesOnTwoPagesArePaidTogetherForWhatWasShown)
{
    PurchasesScreen &screen = openList();
    click("purchasesSelect");
    clickRow(screen, 0);
    clickRow(screen, 1);
    clickRow(screen, 2); // paid in full: not chosen
    EXPECT_EQ(screen.provider().selection().size(), 2);
    screen.provider().setPage(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().items().size() == 1; }, 5000));
    clickRow(screen, 0);
    EXPECT_EQ(find<QLabel>("purchasesSelectedSummary")->text(),
              QStringLiteral("3 selected · ₹1,150.5"));

    backend.on("POST", "/stock-purchases/payments/bulk",
               FakeResponse::json(R"({"paidCount":3,"totalPaid":1150.5})"));
    click("purchasesPaySelected");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("bulkPayConfirm") != nullptr; }, 3000));
    EXPECT_TRUE(find<QLabel>("bulkPaySummary")->text().contains(QStringLiteral("₹1,150.5")));
    click("payMethod_CARD");
    click("bulkPayConfirm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.provider().selecting(); }, 5000));
    const auto sent = backend.requestsTo("POST", QStringLiteral("/stock-purchases/payments/bulk"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body, R"({"purchaseIds":["p1","p2","p3"],"paymentMethod":"CARD"})");
}

TEST_F(PurchasesScreenTest, ARowOpensItsPurchase)
{
    PurchasesScreen &screen = openList();
    clickRow(screen, 1);
    EXPECT_EQ(location(), QStringLiteral("/purchases/p2"));
}

TEST_F(PurchasesScreenTest, Pictures)
{
    openList();
    savePictures(QStringLiteral("purchases"));
}

} // namespace
