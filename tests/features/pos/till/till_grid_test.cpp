// The product grid: what it shows instead of products, its shape per layout and view, and the
// values every product view is drawn from.
#include "support/till_fixture.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "features/pos/widgets/pos_search_bar.h"
#include "features/pos/widgets/product_grid_model.h"
#include "features/pos/widgets/product_grid_view.h"
#include "features/pos/widgets/product_views.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace corvanta;
using namespace corvanta::test;
using fake::FakeResponse;

namespace {

TEST(ProductViews, StockStatePromotionAndTintFollowTheirFixedRules)
{
    // The pairs sit on the edges of each state: 0 and below is out, anything above 0 up to and
    // including 10 is low, and 10.001 is already in stock. Fractions matter because stock is a
    // double.
    const struct
    {
        double stock;
        StockState state;
    } stocks[] = {{0, StockState::out},
                  {-2, StockState::out},
                  {0.5, StockState::low},
                  {10, StockState::low},
                  {10.001, StockState::in}};
    for (const auto &each : stocks) {
        SCOPED_TRACE(each.stock);
        EXPECT_EQ(stockStateOf(each.stock), each.state);
    }

    // From 100 to 87.5 is 12.5 percent off and shows as 13. From 100 to 99.6 is 0.4 percent, which
    // rounds to 0. With false as the second argument the result is 0 even though the promotional
    // price is still set.
    Product product = tillProduct("p", "P", nullptr, 100);
    product.promoPrice = 87.5;
    EXPECT_EQ(promoPercentOff(product, true), 13) << "12.5 rounds away from zero";
    EXPECT_EQ(promoPercentOff(product, false), 0);
    product.promoPrice = 99.6;
    EXPECT_EQ(promoPercentOff(product, true), 0);

    // These are literal results, not values computed a second time, so a change to how the index
    // is derived from the text shows up here.
    EXPECT_EQ(tintIndexFor(QStringLiteral("a")), 1);
    EXPECT_EQ(tintIndexFor(QStringLiteral("b")), 2);
    EXPECT_EQ(tintIndexFor(QStringLiteral("abc")), 2);
    EXPECT_EQ(tintIndexFor(QString()), 0);
}

TEST(ProductViews, TheTillsIconsAreInTheBundledFont)
{
    // This has to come first and has to succeed: without the bundled font, Qt would substitute
    // another one and the metrics below would describe that.
    ASSERT_TRUE(AppFonts::loadInterfaceFonts());
    const QFontMetrics icons(AppFonts::iconFont(24));
    for (const char16_t glyph : {AppIcons::apps, AppIcons::cropFree, AppIcons::moneyOff,
                                 AppIcons::shoppingBasket, AppIcons::viewList, AppIcons::viewModule,
                                 AppIcons::remove, AppIcons::inventory2, AppIcons::add}) {
        // The cast prints the code point as a number, which tells which glyph is missing when the
        // check fails.
        SCOPED_TRACE(int(glyph));
        EXPECT_TRUE(icons.inFontUcs4(glyph));
    }
}

class TillGridTest : public TillTest
{
};

TEST_F(TillGridTest, TheGridTakesItsShapeFromTheLayoutOrTheOverride)
{
    openTill();
    ProductGridSection &section = grid();
    // The tester is a child of the model it watches, so the model deletes it. In fatal mode it
    // ends the program on an inconsistent model signal or index, for as long as the cases below
    // keep changing the grid.
    new QAbstractItemModelTester(
        section.model(), QAbstractItemModelTester::FailureReportingMode::Fatal, section.model());
    // Neighbouring widths stand on either side of a step: 1180 gives five columns of cards and
    // 1179 four, while 560 gives normal rows and 559 dense ones. The cases with an override expect
    // the view that the override names, and rows are always a single column without spacing.
    const struct
    {
        const char *layout;
        std::optional<QString> override;
        bool narrow;
        int width;
        QString view;
        int columns;
        int height;
        int spacing;
        bool dense;
    } cases[] = {
        {"grid", std::nullopt, false, 1180, ProductView::cards, 5, 142, 12, false},
        {"grid", std::nullopt, false, 1179, ProductView::cards, 4, 142, 12, false},
        {"big", ProductView::rows, true, 700, ProductView::rows, 1, 54, 0, false},
        {"cart", ProductView::cards, true, 700, ProductView::cards, 4, 142, 12, false},
        {"counter", std::nullopt, false, 559, ProductView::rows, 1, 54, 0, true},
        {"counter", std::nullopt, false, 560, ProductView::rows, 1, 54, 0, false},
        {"shop", std::nullopt, false, 900, ProductView::storefront, 5, 206, 12, false},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.layout);
        // The grid's width: the section's less its padding at both sides.
        section.setFixedWidth(each.width + 2 * ProductGridView::kPadSide);
        // A fresh value for each case keeps an override from an earlier case out of the next one.
        ProductGridSection::Inputs inputs;
        inputs.layout = QString::fromLatin1(each.layout);
        inputs.narrowScreen = each.narrow;
        inputs.viewOverride = each.override;
        section.setInputs(inputs);
        // Nothing waits between setInputs and this read, so the shape must be current by the time
        // the call returns.
        const ProductGridView::Shape &shape = section.view()->shape();
        EXPECT_EQ(shape.view, each.view);
        EXPECT_EQ(shape.columns, each.columns);
        EXPECT_EQ(shape.cellHeight, each.height);
        EXPECT_EQ(shape.spacing, each.spacing);
        EXPECT_EQ(shape.dense, each.dense);
        EXPECT_EQ(shape.ringRadius, each.view == ProductView::rows ? 8 : 16);
    }
}

// The products scroll inside a padding of 16 at the start, top and end and 128 at the bottom, so
// that the last row clears the phone's floating cart button.
TEST_F(TillGridTest, TheGridScrollsWithinItsPaddingAndRoomForTheCartButton)
{
    // The low window makes the products overflow, which the scrolling part needs. The layout must
    // have settled before any rectangle is read, or the numbers would belong to an earlier size.
    openTill(400);
    resize(400, 520);
    waitForSettledLayout(*root);
    ProductGridView *view = grid().view();
    const QRect first = view->visualRect(grid().model()->index(0, 0));
    EXPECT_EQ(first.topLeft(), QPoint(16, 16));
    // The cells, the gaps between them and twice 16 of padding fill the viewport. Three columns
    // would have two gaps, for instance. The tolerance of one pixel per column leaves room for
    // cell widths rounded to whole pixels.
    EXPECT_NEAR(view->shape().columns * first.width() +
                    (view->shape().columns - 1) * view->shape().spacing + 32,
                view->viewport()->width(), view->shape().columns);
    QScrollBar *bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the products need more than the window";
    bar->setValue(bar->maximum());
    // visualRect is relative to the viewport and moves with scrolling, so the last cell is
    // measured only after the bar has reached its end. QRect::bottom() is the last pixel inside
    // the rectangle, hence the + 1 to get the edge below it.
    const QRect last = view->visualRect(grid().model()->index(grid().model()->rowCount() - 1, 0));
    EXPECT_EQ(view->viewport()->height() - (last.bottom() + 1), 128);
}

TEST_F(TillGridTest, AnEmptyShopIsWelcomedAndAnEmptySearchFindsNothing)
{
    // The catalogue is emptied before the till opens, so that its first load already finds no
    // products.
    catalog.clear();
    PosScreen &screen = openTill();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return grid().state() == ProductGridSection::State::welcome; }, 5000));
    EXPECT_TRUE(screen.findChild<QPushButton *>(QStringLiteral("posQuickSaleStart")));
    saveShot(QStringLiteral("welcome-desktop-en"));
    QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("posAddFirstProduct")),
                      Qt::LeftButton);
    // The return path is percent-encoded inside the query: %2Fpos stands for /pos.
    EXPECT_EQ(location(), QStringLiteral("/products/new?returnTo=%2Fpos"));
}

TEST_F(TillGridTest, SearchingShowsNoResultsAndTheCountLine)
{
    // The backend finds nothing for any search, so a query without a local match must end in
    // noResults.
    backend.on("GET", "/products", FakeResponse::json(R"({"data":[]})"));
    PosScreen &screen = openTill();
    auto *count = screen.findChild<QLabel *>(QStringLiteral("posProductCount"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), QStringLiteral("4 ITEMS"));
    screen.focusSearch();
    // One of the four products matches locally, so the grid and the count are right at once,
    // without waiting for the backend.
    type(QStringLiteral("ri"));
    EXPECT_EQ(grid().state(), ProductGridSection::State::grid);
    EXPECT_EQ(count->text(), QStringLiteral("1 OF 4 ITEMS"));
    EXPECT_EQ(screen.searchField()->placeholderText(),
              context().translator->tr(QStringLiteral("pos.searchProducts")));
    // The field is not cleared in between, so these letters extend the query to "rizz", which no
    // local product matches.
    type(QStringLiteral("zz"));
    EXPECT_EQ(grid().state(), ProductGridSection::State::loading) << "the server is asked first";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return grid().state() == ProductGridSection::State::noResults; }, 5000));
}

TEST_F(TillGridTest, AFirstLoadThatFailsShowsTheErrorWithARetry)
{
    // The backend is given the catalogue before the local list is cleared. The four rows at the
    // end therefore come from what the backend serves, not from the list as it then stands.
    serveCatalog();
    backend.fault(
        "GET", "/products/sync",
        fake::Fault::answer(FakeResponse::error(500, QStringLiteral("X"), QStringLiteral("down"))));
    catalog.clear();
    start();
    root->show();
    resize(kDesktopWidth, 860);
    // The fault is in place before the till is opened, so the very first load runs into it.
    app().router().go(QStringLiteral("/pos"));
    // till() is tested first because there is no grid to ask until the route has built the screen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return till() && grid().state() == ProductGridSection::State::error; }, 10000));

    // The backend is back: the retry shows the catalogue.
    backend.clearFaults();
    auto *retry = grid().findChild<QPushButton *>(QStringLiteral("queryErrorRetry"));
    ASSERT_TRUE(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid().state() == ProductGridSection::State::grid; }, 10000));
    EXPECT_EQ(grid().model()->rowCount(), 4);
}

// A refresh that fails once must not leave the till behind the catalogue for good.
TEST_F(TillGridTest, AfterAFailedRefreshTheGridFollowsTheBackendsPricesAgain)
{
    // The event stream must be on offer before the till opens, and the wait below ensures that it
    // is connected: an event sent earlier would have no listener.
    backend.serveEvents(QStringLiteral("/products/events"));
    openTill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.openEventStreams() > 0; }, 10000));
    const auto shownPrice = [this] {
        const ProductGridModel &model = *grid().model();
        const int row = model.rowOf(QStringLiteral("p1"));
        // A product without a row gives -1, which matches no price here, so polling simply goes on
        // instead of reading an invalid row.
        return row < 0 ? -1.0 : model.productAt(row).sellingPrice;
    };
    ASSERT_EQ(shownPrice(), 40);
    // The two failures break at different stages: the first is an error answer, the second a body
    // that stops inside a string and cannot be parsed.
    const struct
    {
        const char *name;
        FakeResponse failure;
    } failures[] = {
        {"a server failure", FakeResponse::error(500, QStringLiteral("INTERNAL"), "down")},
        {"cut-off JSON", FakeResponse::json(R"({"changed":[{"id":"p1","name":"Mini)")},
    };
    for (const auto &each : failures) {
        SCOPED_TRACE(each.name);
        // The counter runs on across the cases, so each one compares with its own starting value.
        const int failed = backend.faultsApplied("GET", "/products/sync");
        // The fault applies once, which leaves the next sync request free to succeed.
        backend.fault("GET", "/products/sync", fake::Fault::answer(each.failure).once());
        backend.sendEvent("changed");
        // The failure must have been used up before the price changes. Otherwise it could hit the
        // request that is meant to bring the new price.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return backend.faultsApplied("GET", "/products/sync") == failed + 1; }, 10000));

        // The price changes on the backend, which says so.
        catalog[0].sellingPrice += 5;
        // The changed price reaches the backend only by serving the catalogue again, and this must
        // precede the event that makes the till ask. The shown price goes from 40 to 45 in the
        // first case and to 50 in the second.
        serveCatalog();
        backend.sendEvent("changed");
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPrice() == catalog[0].sellingPrice; }, 10000))
            << shownPrice();
    }
}

TEST_F(TillGridTest, ACellRepaintsWithItsCartQuantityAndTheFlash)
{
    PosScreen &screen = openTill();
    ProductGridModel *model = grid().model();
    const int row = model->rowOf(QStringLiteral("p2"));
    ASSERT_GE(row, 0);
    // No multiplier has been typed, so the product is added with a quantity of 1.
    screen.addWithPending(catalog.at(1));
    EXPECT_EQ(model->quantityAt(row), 1);
    EXPECT_TRUE(model->isFlashing(row));
    waitOutTimersOf(PosScreen::kFlashTime);
    EXPECT_FALSE(model->isFlashing(row)) << "the flash lasts 600 ms";
    // The flash is held in two places, the model's row and the screen's product id, and both must
    // be cleared.
    EXPECT_EQ(screen.flashProductId(), std::nullopt);
}

} // namespace
