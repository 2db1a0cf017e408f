/*
 * Checks the list of custom barcodes on a fake backend that serves three pages: how paging and
 * search become requests, how the print action opens a sticker dialog from a table row or a card,
 * and how prices are worded. The fixture builds the screen directly, without the router, and waits
 * until its provider is idle. Tests then change page or search through the provider, or click
 * where a delegate paints its button. The last test needs no backend and reads the model alone.
 */
#include "features/products/screens/custom_barcodes_screen.h"

#include "core/i18n/translator.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "features/products/providers/custom_barcodes_provider.h"
#include "features/products/providers/print_sticker_provider.h"
#include "features/products/widgets/custom_barcode_delegates.h"
#include "features/products/widgets/custom_barcodes_model.h"
#include "features/products/widgets/print_sticker_dialog.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"
#include "support/startup_fixture.h"

#include <QListView>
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
            // A request without a page counts as the first. The search is not applied, so tests
            // check it in the query and not in the rows.
            const int page = request.queryValue("page").value_or("1").toInt();
            JsonArray data;
            // Pages 1 and 2 are full with 20 rows and page 3 has 5, so the size of a page tells
            // which one was loaded.
            for (int i = 0; i < (page < 3 ? 20 : 5); ++i) {
                JsonObject row;
                // Page and row make the number: page 1, row 1 gives id b101 and barcode 2000101,
                // which the sticker tests expect. The product ids repeat from page to page.
                row.insert(QStringLiteral("barcodeId"), QStringLiteral("b%1").arg(page * 100 + i));
                row.insert(QStringLiteral("productId"), QStringLiteral("p%1").arg(i));
                row.insert(QStringLiteral("barcode"), QStringLiteral("2000%1").arg(page * 100 + i));
                row.insert(QStringLiteral("productName"), QStringLiteral("Loose dates %1").arg(i));
                row.insert(QStringLiteral("sellingPrice"), 12.5);
                row.insert(QStringLiteral("isPrimary"), i == 0);
                // Only the second row has a label, so one page shows rows with and without it.
                if (i == 1)
                    row.insert(QStringLiteral("label"), QStringLiteral("Half kilo bag"));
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

    // Call after each change of page or search: it waits for the answer and then for the layout,
    // so that pictures and positions are final.
    void waitIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->provider().isLoading(); }, 5000));
        waitForSettledLayout(*screen);
    }

    // Owned by the fixture; assigning a new screen destroys the one before it.
    std::unique_ptr<CustomBarcodesScreen> screen;
};

TEST_F(CustomBarcodesScreenTest, PagesKeepTheSearchAndAClearedSearchIsNotSent)
{
    // Without a search, the key is missing from the query altogether, not sent empty.
    EXPECT_EQ(backend.requestsTo("GET", "/products/custom-barcodes").last().rawQuery,
              "page=1&limit=20");
    saveCheckedPicture(*screen, QStringLiteral("custom-barcodes-1280.png"));
    screen->provider().setSearch(QStringLiteral("dates"));
    waitIdle();
    // Set after the search has loaded, to show that moving to another page keeps the search.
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
    // Row 1 is the second barcode and column 4 holds the actions. They are painted in the cell and
    // are not widgets, so the click goes to the viewport, 30 pixels in from the right edge.
    const QRect cell = table->visualRect(table->model()->index(1, 4));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 30, cell.center().y()));
    auto *dialog = screen->window()->findChild<PrintStickerDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state().barcode(), QStringLiteral("2000101"));
}

TEST_F(CustomBarcodesScreenTest, NarrowWindowsShowEachBarcodeAsACardWithItsPrintButton)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        context().translator->setLanguage(QString::fromLatin1(language));
        // Built anew after the language is set, replacing the screen from SetUp or from the round
        // before.
        screen = std::make_unique<CustomBarcodesScreen>(context(), nullptr);
        screen->setLayoutDirection(QString::fromLatin1(language) == u"ar" ? Qt::RightToLeft
                                                                          : Qt::LeftToRight);
        screen->resize(500, 900);
        screen->show();
        waitIdle();
        auto *list = screen->findChild<ResponsiveTableOrCards *>();
        // At 500 pixels the cards must be in use; the clicks after the loop rely on the card view.
        ASSERT_FALSE(list->showsTable());
        EXPECT_TRUE(screen->findChild<AppRefreshIndicator *>()) << "pulled to refresh below 1024";
        saveCheckedPicture(
            *screen,
            QStringLiteral("custom-barcodes-500-%1.png").arg(QString::fromLatin1(language)));
    }
    auto *cards = screen->findChild<ResponsiveTableOrCards *>()->cardView();
    // The loop ends with Arabic, so this position is taken from the mirrored screen. The delegate
    // itself tells where it paints the button, so the test need not repeat the layout.
    const QRect second = cards->visualRect(cards->model()->index(1, 0));
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                      CustomBarcodeCardDelegate::buttonRect(second).center());
    auto *dialog = screen->window()->findChild<PrintStickerDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state().barcode(), QStringLiteral("2000101"));
}

TEST(CustomBarcodesModel, CardsShowWholePricesAndTheTableTwoDecimals)
{
    Translator translator;
    CustomBarcodesModel model(translator, QStringLiteral("৳"));
    CustomBarcodeRow row;
    row.barcode = QStringLiteral("2000001");
    row.productName = QStringLiteral("Dates");
    row.sellingPrice = 12.5;
    model.setRows({row});
    EXPECT_EQ(model.data(model.index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("৳12.50"));
    // The row was given no label, so its column shows a dash instead of an empty cell.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("—"));
    EXPECT_EQ(model.wholePrice(row), QStringLiteral("৳13")) << "halves away from zero";
}

} // namespace
