#include "features/products/screens/custom_barcodes_screen.h"

#include "core/widgets/responsive_table_or_cards.h"
#include "features/products/providers/custom_barcodes_provider.h"
#include "features/products/providers/print_sticker_state.h"
#include "features/products/widgets/print_sticker_dialog.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"
#include "support/startup_fixture.h"

#include <QTableView>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

class CustomBarcodesScreenTest : public StartupTest
{
protected:
    void SetUp() override
    {
        backend.on("GET", "/products/custom-barcodes", [](const RecordedRequest &request) {
            const int page = request.queryValue("page").value_or("1").toInt();
            JsonArray data;
            for (int i = 0; i < (page < 3 ? 20 : 5); ++i) {
                JsonObject row;
                row.insert(QStringLiteral("barcodeId"), QStringLiteral("b%1").arg(page * 100 + i));
                row.insert(QStringLiteral("productId"), QStringLiteral("p%1").arg(i));
                row.insert(QStringLiteral("barcode"), QStringLiteral("2000%1").arg(page * 100 + i));
                row.insert(QStringLiteral("productName"), QStringLiteral("Loose dates %1").arg(i));
                row.insert(QStringLiteral("sellingPrice"), 12.5);
                row.insert(QStringLiteral("isPrimary"), i == 0);
                data.append(row);
            }
            JsonObject body;
            body.insert(QStringLiteral("data"), data);
            body.insert(QStringLiteral("totalPages"), 3);
            return FakeResponse::json(toJsonBytes(body));
        });
        saveOwnerSession();
        start();
        screen = std::make_unique<CustomBarcodesScreen>(context(), nullptr);
        screen->resize(1280, 720);
        screen->show();
        waitIdle();
    }

    void waitIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->provider().isLoading(); }, 5000));
        waitForSettledLayout(*screen);
    }

    std::unique_ptr<CustomBarcodesScreen> screen;
};

TEST_F(CustomBarcodesScreenTest, PagesKeepTheSearchAndAClearedSearchIsNotSent)
{
    EXPECT_EQ(backend.requestsTo("GET", "/products/custom-barcodes").last().rawQuery,
              "page=1&limit=20");
    saveCheckedPicture(*screen, QStringLiteral("custom-barcodes-1280.png"));
    screen->provider().setSearch(QStringLiteral("dates"));
    waitIdle();
    screen->provider().setPage(3);
    waitIdle();
    EXPECT_EQ(backend.requestsTo("GET", "/products/custom-barcodes").last().rawQuery,
              "search=dates&page=3&limit=20");
    EXPECT_EQ(screen->provider().lastPage()->items.size(), 5);
    const int before = int(backend.requestsTo("GET", "/products/custom-barcodes").size());
    screen->provider().setPage(3);
    EXPECT_EQ(backend.requestsTo("GET", "/products/custom-barcodes").size(), before)
        << "the page shown is not asked for again";
    // Cleared, the search is the first page without a search again (answered from the cache).
    screen->provider().setSearch(QString());
    waitIdle();
    EXPECT_EQ(screen->provider().page(), 1);
    EXPECT_EQ(screen->provider().lastPage()->items.size(), 20);
}

TEST_F(CustomBarcodesScreenTest, ARowsPrintActionOpensTheStickerOfItsBarcode)
{
    auto *table = screen->findChild<ResponsiveTableOrCards *>()->tableView();
    const QRect cell = table->visualRect(table->model()->index(1, 4));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 30, cell.center().y()));
    auto *dialog = screen->window()->findChild<PrintStickerDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state().barcode(), QStringLiteral("2000101"));
}

} // namespace
