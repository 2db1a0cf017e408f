/*
 * Drives the inventory page in the running app against a fake backend: its filter tabs, list and
 * grid views, key figures, sorting and the stock adjustment dialog. The fixture seeds the device's
 * product cache from one product list, and the backend's stock adjustments change that same list,
 * so what a test sends shows in what it reads next. A test opens a route, waits for the load and
 * the layout to settle, then acts through real widgets found by object name. Measurements are
 * taken from grabbed pixels and header sections. Plain tests at the end of groups check the
 * sorting and painting rules without a window.
 */
#include "features/inventory/screens/inventory_screen.h"

#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/offline/cached_products.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/widgets/filter_select.h"
#include "core/widgets/inventory_painting.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/stat_figure.h"
#include "core/widgets/stock_adjust_dialog.h"
#include "features/inventory/providers/inventory_provider.h"
#include "features/inventory/widgets/inventory_filter_tab.h"
#include "features/inventory/widgets/inventory_kpi_strip.h"
#include "features/inventory/widgets/inventory_table_model.h"
#include "support/catalog_products.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/startup_fixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <cmath>
#include <optional>
#include <utility>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

// Cost 80 and price 100 are the same for each product made here, so tests differ in stock and unit
// alone. The margin follows from them: 20 of profit on 80 of cost is the 25% the dialog test
// expects.
Product stocked(const char *id, const char *name, const char *unit, double stock)
{
    Product product = catalogProduct(id, name);
    product.unit = QString::fromLatin1(unit);
    product.stock = stock;
    product.costPrice = 80;
    product.sellingPrice = 100;
    return product;
}

// An owner's shop whose catalogue is on the device; the backend applies stock adjustments.
class InventoryScreenTest : public StartupTest
{
protected:
    // The backend's answers are registered before start(), so that they stand when the app makes
    // its first requests. The product cache is filled after it, through the database of the
    // running app, and before a test opens the inventory page.
    void SetUp() override
    {
        // The stocks cover the three states: lentils at 1.25 and tea at 3 are low, minus at -2 and
        // zero at 0 are out, rice at 40 is neither. The counts and percentages expected below (5
        // in all, 2 low, 2 out) rest on this list. Lentils are weighed, so their stock may be a
        // fraction.
        shop = {stocked("lentils", "Red lentils", "kg", 1.25),
                stocked("tea", "Black tea", "pcs", 3), stocked("minus", "Soap", "pcs", -2),
                stocked("zero", "Sugar", "pcs", 0), stocked("rice", "Rice", "pcs", 40)};
        // The adjustment changes the product in `shop` itself and answers with the whole product
        // after the change, so a second adjustment builds on the first. An id that is not in the
        // list makes byId() throw.
        backend.on("POST", "/products/:id/stock-adjustment",
                   [this](const RecordedRequest &request) {
                       Product &product = byId(request.pathParams.value(QStringLiteral("id")));
                       // The delta is added as sent, with no rounding and no floor at zero: tea at
                       // 3 with a delta of -3.4 stands at -0.4 here, although the dialog shows 0.
                       product.stock +=
                           parseJson(request.body).toMap().value(QLatin1String("delta")).toDouble();
                       JsonObject answer;
                       answer.insert(QStringLiteral("product"), product.toJson());
                       return FakeResponse::json(toJsonBytes(answer), 201);
                   });
        // A price change fails unless a test registers another answer. Tests that change stock
        // alone are not touched by it.
        backend.on("PUT", "/products/:id", FakeResponse::error(500, "X", "down"));
        saveOwnerSession();
        start();
        JsonArray rows;
        QList<JsonObject> products;
        for (const Product &product : std::as_const(shop))
            products << product.toJson();
        // The cache is saved under s1, the store the tests work in. The page reads its products
        // from here.
        await(context().database->saveProductCache(QStringLiteral("s1"), products,
                                                   QStringLiteral("rice"),
                                                   QStringLiteral("2025-01-01T00:00:00Z")));
        root->resize(1280, 720);
        root->show();
    }

    // Gives a reference into `shop`, so callers see and make changes in place. It stays valid only
    // as long as the list is not resized or replaced.
    Product &byId(const QString &id)
    {
        for (Product &product : shop) {
            if (product.id == id)
                return product;
        }
        throw std::runtime_error("no such product");
    }

    // Goes to the route and waits until the page has loaded at least once and is not loading
    // again, then until the layout rests. A timeout is recorded as a failure but does not stop the
    // test, so the result can then be null or a page still loading.
    InventoryScreen *openAt(const QString &location)
    {
        app().router().go(location);
        InventoryScreen *screen = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // findChild also finds a page that waits for its deletion. Tests that open the
                // page twice therefore leave it or flush deferred deletions in between.
                screen = root->findChild<InventoryScreen *>();
                return screen && screen->provider().hasLoaded() && !screen->provider().isLoading();
            },
            5000));
        waitForSettledLayout(*root);
        return screen;
    }

    // The window takes the width, or its least width, and lays itself out; once more after the
    // page has rearranged, since the wider arrangement may have held the window wider.
    void resizeTo(int width)
    {
        // The first pass may stop at a least width that the old arrangement imposes; after the
        // layout has settled into the narrower one, the second can go the rest of the way. A width
        // that is still not reached ends the loop without a failure. The height becomes 800 in
        // either case, so callers that need another height set it afterwards.
        for (int pass = 0; pass < 2; ++pass) {
            root->resize(width, 800);
            (void)QTest::qWaitFor([&] { return root->width() == width; }, pass == 0 ? 300 : 1000);
            waitForSettledLayout(*root, 3000);
            if (root->width() == width)
                return;
        }
    }

    // Opens the dialog from the fixture's own record, which carries the stock left by earlier
    // adjustments, and waits until it is visible. An earlier dialog must be gone by then, or the
    // search could return that one.
    StockAdjustDialog *adjust(InventoryScreen *screen, const char *id)
    {
        screen->openAdjust(byId(QString::fromLatin1(id)));
        StockAdjustDialog *dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                dialog = root->findChild<StockAdjustDialog *>();
                return dialog && dialog->isVisible();
            },
            3000));
        return dialog;
    }

    // The line edit is the default type because the dialog's amount, price and reason fields are
    // looked up most; other widgets name their type. A wrong name or type gives null, which the
    // callers do not check.
    template <typename T = QLineEdit>
    static T *part(QWidget *dialog, const char *name)
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }

    // Both the seed of the device's cache and the state behind the backend's adjustment answers.
    QList<Product> shop;
};

// A stock below zero belongs with the empty ones: -2 and 0 are listed under "out", and neither is
// counted as low as well. The pictures then take the same page wide, narrow and in Arabic.
TEST_F(InventoryScreenTest, NegativeStockIsOutOfStockInTheTabAndItsCount)
{
    InventoryScreen *screen = openAt(QStringLiteral("/inventory?filter=out"));
    EXPECT_EQ(screen->provider().filter(), QStringLiteral("out"));
    QStringList ids;
    for (const Product &product : screen->provider().sortedProducts())
        ids << product.id;
    EXPECT_EQ(ids, QStringList({"minus", "zero"}));
    EXPECT_EQ(screen->provider().result()->meta.outOfStockCount, 2);
    // The counts describe the whole shop, not the filtered list: two products are low although the
    // "out" tab is open and shows none of them.
    EXPECT_EQ(screen->provider().result()->meta.lowStockCount, 2);
    waitForSettledLayout(*root, 3000);
    saveCheckedPicture(*root, QStringLiteral("inventory-1280.png"));
    root->resize(400, 800);
    waitForSettledLayout(*root, 3000);
    saveCheckedPicture(*root, QStringLiteral("inventory-400.png"));
    context().translator->setLanguage(QStringLiteral("ar"));
    root->resize(1280, 720);
    screen = openAt(QStringLiteral("/inventory"));
    waitForSettledLayout(*root, 3000);
    saveCheckedPicture(*root, QStringLiteral("inventory-ar-1280.png"));
}

// The first and last columns of `area` in which `image` differs from its colour at `area`'s
// top-left corner; none when it holds nothing else.
std::optional<std::pair<int, int>> inkColumns(const QImage &image, QRect area)
{
    // The corner pixel stands for the background, so the area has to begin on a blank spot clear
    // of borders and text.
    const QColor ground = image.pixelColor(area.topLeft());
    std::optional<std::pair<int, int>> span;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // The three channel differences are added up, and a sum below 24 still counts as
            // background. On white, a grey of 248 differs by 21 and is skipped, while 247 differs
            // by 24 and is ink.
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green()) +
                    std::abs(pixel.blue() - ground.blue()) <
                24)
                continue;
            // The first inked column sets both ends, and later ones move only the second. Ink in
            // columns 5, 6 and 9 gives 5 and 9, so gaps between letters do not matter. One inked
            // pixel settles a column, hence the break.
            span = span ? std::pair{span->first, x} : std::pair{x, x};
            break;
        }
    }
    return span;
}

// Checks the column widths at two window widths, so that a fixed column that grows with the
// window, or a flexible one that does not, shows up.
TEST_F(InventoryScreenTest, StatusMarginAndActionsKeepTheirWidthsAndTheRestShareTheRow)
{
    InventoryScreen *screen = openAt(QStringLiteral("/inventory"));
    auto *list = screen->findChild<ResponsiveTableOrCards *>(QStringLiteral("inventoryList"));
    ASSERT_TRUE(list);
    QHeaderView *header = list->tableView()->horizontalHeader();
    // The page opens in the grid, so the list has to be chosen before its table is shown and its
    // columns are given their widths.
    QTest::mouseClick(part<QToolButton>(screen, "inventoryView_list"), Qt::LeftButton);
    for (const int width : {1280, 1600}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 3000));
        if (width == 1280)
            saveCheckedPicture(*root, QStringLiteral("inventory-list-1280.png"));
        // Each fixed column holds its content's width, 16 between columns and 18 at the row's
        // end.
        EXPECT_EQ(header->sectionSize(InventoryTableModel::status), 130 + 16);
        EXPECT_EQ(header->sectionSize(InventoryTableModel::margin), 90 + 16);
        EXPECT_EQ(header->sectionSize(InventoryTableModel::actions), 120 + 8 + 18);
        int total = 0;
        for (int column = 0; column < header->count(); ++column)
            total += header->sectionSize(column);
        // The columns fill the viewport exactly: a larger sum would make the table scroll
        // sideways, a smaller one would leave a bare strip at the row's end.
        EXPECT_EQ(total, list->tableView()->viewport()->width());
        // The flexible ones share the rest 24 : 10 : 10.
        EXPECT_NEAR(double(header->sectionSize(InventoryTableModel::product)) /
                        header->sectionSize(InventoryTableModel::stock),
                    2.4, 0.05);
    }
}

// Compares where captions and cells have ink, in both reading directions, by looking at the pixels
// of the grabbed header and rows. The same table of cases serves English and Arabic, since its
// rooms are given from the start or end edge and not from left or right.
TEST_F(InventoryScreenTest, TheListHeaderStandsOverItsCellsWithTheRowsEndsKeptFree)
{
    // The second opening goes elsewhere, so that a page is built in the new language.
    for (const auto &[language, location] :
         {std::pair{"en", "/inventory"}, std::pair{"ar", "/inventory?filter=all"}}) {
        SCOPED_TRACE(language);
        switchLanguage(QString::fromLatin1(language));
        // Pages replaced by the language change may still wait for their deletion. The event loop
        // calls in the waits do not have to deliver those deletions, so they are sent by hand,
        // here and once more after the opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InventoryScreen *screen = openAt(QString::fromLatin1(location));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(root->findChildren<InventoryScreen *>().size(), 1);
        // The pointer from openAt() may belong to a page that the flush above has just deleted, so
        // the one remaining page is looked up again.
        screen = root->findChild<InventoryScreen *>();
        auto *list = screen->findChild<ResponsiveTableOrCards *>(QStringLiteral("inventoryList"));
        ASSERT_TRUE(list);
        QTest::mouseClick(part<QToolButton>(screen, "inventoryView_list"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 3000));
        waitForSettledLayout(*root, 3000);
        saveCheckedPicture(*root, QStringLiteral("inventory-list-%1-1280.png").arg(language));
        QTableView *table = list->tableView();
        QHeaderView *header = table->horizontalHeader();
        // Widget positions are used directly as pixel positions in these images, which holds as
        // long as the device pixel ratio is 1. Both are grabbed after the layout has settled, so
        // header and rows show the same column positions.
        const QImage captions = header->grab().toImage();
        const QImage rows = table->viewport()->grab().toImage();
        const bool rightToLeft = table->layoutDirection() == Qt::RightToLeft;
        const QRect firstRow = table->visualRect(table->model()->index(0, 0));
        // The quiet lines of the list: under each row, under the header and around the box.
        const int across = header->sectionViewportPosition(InventoryTableModel::stock) + 4;
        // The hairline is the last pixel line of the row, inside its rectangle. That is why the
        // search for ink further down stops short of the bottom.
        EXPECT_EQ(rows.pixelColor(across, firstRow.bottom()), QColor(AppColors::rowHairline));
        EXPECT_EQ(captions.pixelColor(across, 2), QColor(AppColors::listHeader));
        EXPECT_EQ(captions.pixelColor(across, header->height() - 1), QColor(AppColors::listBorder));
        const QImage box = table->grab().toImage();
        EXPECT_EQ(box.pixelColor(0, box.height() / 2), QColor(AppColors::listBorder));
        EXPECT_EQ(box.pixelColor(box.width() / 2, 0), QColor(AppColors::listBorder));
        EXPECT_NE(box.pixelColor(1, 1), QColor(AppColors::listHeader))
            << "the header keeps inside the rounded corner";
        // Where a column's caption and its first cell have ink: the product column starts 18
        // in from the row's start edge, the margin badge and its right-aligned caption end 8 in
        // from the column's end edge, the actions 18 in from the row's end.
        const struct
        {
            // The room is measured in pixels from the column's end edge when atEnd is set,
            // otherwise from its start edge.
            InventoryTableModel::Column column;
            bool atEnd;
            int room;
        } cases[] = {{InventoryTableModel::product, false, 18},
                     {InventoryTableModel::status, false, 8},
                     {InventoryTableModel::margin, true, 8},
                     {InventoryTableModel::actions, true, 18}};
        for (const auto &item : cases) {
            SCOPED_TRACE(int(item.column));
            // sectionViewportPosition gives the left edge of the column in either direction, so
            // start and end still have to be told apart below.
            const int left = header->sectionViewportPosition(item.column);
            const int size = header->sectionSize(item.column);
            const auto caption =
                inkColumns(captions, QRect(left + 1, 2, size - 2, header->height() - 6));
            // The area leaves out one pixel at each side, two lines at the top and four at the
            // bottom. Without that the header's border or the row's hairline would count as ink
            // over the whole width, and the measured room would be near 0.
            const auto cell = inkColumns(
                rows, QRect(left + 1, firstRow.top() + 2, size - 2, firstRow.height() - 6));
            ASSERT_TRUE(caption && cell);
            // The edge that content keeps its room from, drawn left or right by the direction.
            const bool fromRight = item.atEnd != rightToLeft;
            // The product column starts at its left edge in English and at its right edge, left +
            // size - 1, in Arabic. For the margin column, whose content keeps to the end, it is
            // the other way round.
            const int edge = fromRight ? left + size - 1 : left;
            for (const auto &span : {*caption, *cell}) {
                // With the left edge at 100, ink that begins in column 118 has a room of 18. The
                // tolerance of 2 allows for letters and soft edges that do not begin exactly at
                // their box.
                const int room = fromRight ? edge - span.second : span.first - edge;
                EXPECT_NEAR(room, item.room, 2);
            }
        }
    }
}

// The row under the pointer lies on a light tint, and only that row; the tint goes with the
// pointer.
TEST_F(InventoryScreenTest, TheRowUnderThePointerIsTintedUntilThePointerLeaves)
{
    InventoryScreen *screen = openAt(QStringLiteral("/inventory"));
    auto *list = screen->findChild<ResponsiveTableOrCards *>(QStringLiteral("inventoryList"));
    ASSERT_TRUE(list);
    QTest::mouseClick(part<QToolButton>(screen, "inventoryView_list"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 3000));
    waitForSettledLayout(*root, 3000);
    QTableView *table = list->tableView();
    QWidget *viewport = table->viewport();
    // A blank spot of a row: the room before the status column, above the row's content.
    const int x =
        table->horizontalHeader()->sectionViewportPosition(InventoryTableModel::status) - 3;
    // Grabs the viewport anew at each call, so it can be polled while the hover changes. Three
    // pixels below the row's top it meets neither the row's content nor the line of the row above.
    const auto ground = [&](int row) {
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        return viewport->grab().toImage().pixelColor(x, rect.top() + 3);
    };
    const QColor white(AppColors::surface);
    const QColor tint(AppColors::surfaceHover);
    // Both rows have to be plain first, or a tint found later would prove nothing about the
    // pointer.
    ASSERT_EQ(ground(0), white);
    ASSERT_EQ(ground(1), white);

    QTest::mouseMove(viewport, table->visualRect(table->model()->index(1, 2)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ground(1) == tint; }, 3000));
    EXPECT_EQ(ground(0), white);
    EXPECT_EQ(list->hoveredRow(), 1);

    QTest::mouseMove(viewport, table->visualRect(table->model()->index(0, 2)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ground(0) == tint; }, 3000));
    EXPECT_EQ(ground(1), white);

    // A point near the window's top edge lies outside the list, so this move makes the pointer
    // leave the rows and not just change between them.
    QTest::mouseMove(root.get(), QPoint(root->width() / 2, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ground(0) == white; }, 3000));
    EXPECT_EQ(list->hoveredRow(), std::nullopt);
}

// Two rules are checked: a key that breaks a field's pattern empties the field, and what is sent
// is the number as typed, even where the shown result is rounded.
TEST_F(InventoryScreenTest, AnEditThatBreaksThePatternEmptiesTheFieldAndAmountsGoAsTyped)
{
    InventoryScreen *screen = openAt(QStringLiteral("/inventory"));
    StockAdjustDialog *dialog = adjust(screen, "tea");
    QLineEdit *amount = part(dialog, "adjustAmount");
    QLineEdit *selling = part(dialog, "adjustSelling");
    const struct
    {
        // Typed one key at a time over a selected text, so the pattern is applied after each key.
        // In the price field "-1" ends as "1": the sign empties the field and the digit then
        // starts afresh. The amount takes a leading sign, but "1-" and "1.2." lose all of it at
        // their last key.
        QLineEdit *field;
        const char *typed, *shown;
    } edits[] = {
        {amount, "-3.4", "-3.4"},    {amount, "1-", ""},     {amount, "1.2.", ""},
        {amount, "2a", ""},          {selling, "12.5x", ""}, {selling, "-1", "1"},
        {selling, "0.015", "0.015"},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.typed);
        edit.field->selectAll();
        QTest::keyClicks(edit.field, QString::fromLatin1(edit.typed));
        EXPECT_EQ(edit.field->text(), QString::fromLatin1(edit.shown));
    }
    // The last edit of the amount was "2a", which left it empty, so tea stays at its 3.
    EXPECT_DOUBLE_EQ(dialog->resultingStock(), 3) << "an emptied amount reads as 0";
    // The price goes back to the product's own 100. Otherwise the save would include a price
    // change, and the check below that no PUT was sent would fail.
    selling->selectAll();
    QTest::keyClicks(selling, QStringLiteral("100"));
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("-3.4"));
    // 3 - 3.4 is -0.4, which rounds to 0 for a product counted in pieces.
    EXPECT_DOUBLE_EQ(dialog->resultingStock(), 0) << "pieces: the result is rounded";
    EXPECT_TRUE(part<QPushButton>(dialog, "adjustSave")->isEnabled());
    QTest::mouseClick(part<QPushButton>(dialog, "adjustSave"), Qt::LeftButton);
    // The wait is for the dialog to be deleted, not just hidden, since the next search by type
    // would still find a hidden one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !root->findChild<StockAdjustDialog *>(); }, 3000));
    EXPECT_EQ(parseJson(backend.requestsTo("POST", "/products/tea/stock-adjustment").last().body)
                  .toMap()
                  .value(QLatin1String("delta")),
              JsonValue(-3.4))
        << "the amount as typed";
    EXPECT_TRUE(backend.requestsTo("PUT", "/products/tea").isEmpty());

    // Lentils are sold by weight, so this dialog keeps fractions in the result.
    dialog = adjust(screen, "lentils");
    // The stepper writes the shortest text of the number it leaves, in the decimals typed, and
    // that number is sent.
    const struct
    {
        const char *typed;
        int direction;
        const char *shown;
        // Compared exactly, not within a tolerance. In binary 1.3 - 1 gives 0.30000000000000004,
        // so the step has to be cut back to the decimals typed to show and send 0.3. "2." shows
        // that a trailing point is dropped, "0.0005" that four decimals survive the step.
        double sent;
    } steps[] = {{"1.3", -1, "0.3", 0.3},          {"0.1", +1, "1.1", 1.1},    {"2.", -1, "1", 1},
                 {"0.0005", +1, "1.0005", 1.0005}, {"-2.5", +1, "-1.5", -1.5}, {"-1", +1, "0", 0}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed);
        part(dialog, "adjustAmount")->setText(QString::fromLatin1(step.typed));
        QTest::mouseClick(
            part<QPushButton>(dialog, step.direction > 0 ? "adjustPlus" : "adjustMinus"),
            Qt::LeftButton);
        EXPECT_EQ(part(dialog, "adjustAmount")->text(), QString::fromLatin1(step.shown));
        EXPECT_EQ(dialog->stockDelta(), step.sent);
    }
    part(dialog, "adjustAmount")->setText(QStringLiteral("0.0004"));
    EXPECT_EQ(dialog->stockDelta(), 0.0004) << "more than three decimals are kept";
    // Switching to damage resets the amount, so a number meant for a correction is not carried
    // over as a loss.
    QTest::mouseClick(part<QPushButton>(dialog, "adjustDamage"), Qt::LeftButton);
    EXPECT_EQ(part(dialog, "adjustAmount")->text(), QStringLiteral("0"));
    // The keys follow the "0" already there: the sign makes "0-", which breaks the pattern and
    // empties the field, and then "0.3" is typed into it.
    QTest::keyClicks(part(dialog, "adjustAmount"), QStringLiteral("-0.3"));
    EXPECT_EQ(part(dialog, "adjustAmount")->text(), QStringLiteral("0.3"))
        << "a sign for damage empties the field";
    // Damage is typed without a sign and taken off: 1.25 - 0.3 = 0.95. The request carries it as a
    // negative delta.
    EXPECT_DOUBLE_EQ(dialog->resultingStock(), 0.95);
    QTest::mouseClick(part<QPushButton>(dialog, "adjustSave"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !root->findChild<StockAdjustDialog *>(); }, 3000));
    const JsonObject sent =
        parseJson(backend.requestsTo("POST", "/products/lentils/stock-adjustment").last().body)
            .toMap();
    EXPECT_EQ(sent.value(QLatin1String("delta")), JsonValue(-0.3));
    EXPECT_EQ(sent.value(QLatin1String("type")), JsonValue("DAMAGE"));
}

// A save with both changes sends the stock first and the price second. Here the first succeeds and
// the second fails, so the dialog has to remember that the stock part is done.
TEST_F(InventoryScreenTest, AFailedPriceChangeAfterTheStockChangeNeverBooksTheStockTwice)
{
    InventoryScreen *screen = openAt(QStringLiteral("/inventory"));
    StockAdjustDialog *dialog = adjust(screen, "lentils");
    QTest::keyClicks(part(dialog, "adjustAmount"), QStringLiteral("2"));
    part(dialog, "adjustSelling")->setText(QStringLiteral("120"));
    QTest::mouseClick(part<QPushButton>(dialog, "adjustSave"), Qt::LeftButton);
    // The request has only reached the backend at this point; the app may not have handled its
    // answer yet, hence the second wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !backend.requestsTo("PUT", "/products/lentils").isEmpty(); }, 3000));
    // The failed answer has been taken in once the dialog lets the user save again.
    ASSERT_TRUE(QTest::qWaitFor(
        [dialog] { return part<QPushButton>(dialog, "adjustSave")->isEnabled(); }, 3000));
    ASSERT_TRUE(root->findChild<StockAdjustDialog *>()) << "the dialog stays open";
    // The amount falls back to 0 and the current stock moves to 1.25 + 2 = 3.25. With the 2 left
    // in the field, another save would book it again.
    EXPECT_EQ(part(dialog, "adjustAmount")->text(), QStringLiteral("0"));
    EXPECT_TRUE(part<QLabel>(dialog, "adjustCurrent")->text().contains(QStringLiteral("3.25")));
    // The device's cache has to hold the new stock too, although the save as a whole failed: the
    // backend has already applied it.
    const std::optional<Product> cached =
        QCoro::waitFor(context().cachedProducts->byId(QStringLiteral("lentils")));
    ASSERT_TRUE(cached);
    EXPECT_DOUBLE_EQ(cached->stock, 3.25);

    // Saving again sends only the price: the stock is not booked a second time.
    backend.on("PUT", "/products/:id", FakeResponse::json(toJsonBytes(byId("lentils").toJson())));
    QTest::mouseClick(part<QPushButton>(dialog, "adjustSave"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !root->findChild<StockAdjustDialog *>(); }, 3000));
    // One stock request from the first save; two price requests, the one that failed and the one
    // that went through.
    EXPECT_EQ(backend.requestsTo("POST", "/products/lentils/stock-adjustment").size(), 1);
    EXPECT_EQ(backend.requestsTo("PUT", "/products/lentils").size(), 2);
}

// Walks one dialog through its states in both languages: untouched, a new price, damage beyond the
// stock, a price below cost, and at last the way out to a new purchase. Each step builds on the
// fields as the step before left them.
TEST_F(InventoryScreenTest, TheAdjustDialogShowsTheProductItsMarginAndWhatTheChangeDoes)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        context().translator->setLanguage(QString::fromLatin1(language));
        InventoryScreen *screen = openAt(QStringLiteral("/inventory"));
        // The rows end with their edit action.
        QTest::mouseClick(part<QToolButton>(screen, "inventoryView_list"), Qt::LeftButton);
        waitForSettledLayout(*root, 3000);
        saveCheckedPicture(
            *root, QStringLiteral("inventory-rows-%1.png").arg(QString::fromLatin1(language)));
        StockAdjustDialog *dialog = adjust(screen, "tea");
        const Translator &t = *context().translator;
        EXPECT_EQ(part<QLabel>(dialog, "adjustSku")->text(), QStringLiteral("SKU-TEA"));
        EXPECT_EQ(part<QPushButton>(dialog, "adjustSave")->text(),
                  t.tr(QStringLiteral("inventory.noChanges")));
        // With nothing changed there is nothing to send, so the button says so and cannot be
        // pressed.
        EXPECT_FALSE(part<QPushButton>(dialog, "adjustSave")->isEnabled());
        EXPECT_EQ(part(dialog, "adjustReason")->placeholderText(),
                  t.tr(QStringLiteral("inventory.correctionReasonPlaceholder")));
        // Cost 80 and price 100: a 25 % margin, and no profit line until a price changes.
        EXPECT_EQ(part<QLabel>(dialog, "adjustMargin")->text(), QStringLiteral("25%"));
        EXPECT_FALSE(part<QLabel>(dialog, "adjustMarginLine")->isVisible());
        saveCheckedPicture(
            *dialog->window(),
            QStringLiteral("adjust-dialog-%1.png").arg(QString::fromLatin1(language)));

        // 120 against a cost of 80 is a profit of 40, and the price differs from the stored 100,
        // so the line appears and there is something to save.
        part(dialog, "adjustSelling")->setText(QStringLiteral("120"));
        EXPECT_TRUE(part<QLabel>(dialog, "adjustMarginLine")->isVisible());
        EXPECT_EQ(part<QPushButton>(dialog, "adjustSave")->text(),
                  t.tr(QStringLiteral("inventory.saveChanges")));
        QTest::mouseClick(part<QPushButton>(dialog, "adjustDamage"), Qt::LeftButton);
        EXPECT_EQ(part(dialog, "adjustReason")->placeholderText(),
                  t.tr(QStringLiteral("inventory.damageReasonPlaceholder")));
        QTest::keyClicks(part(dialog, "adjustAmount"), QStringLiteral("5"));
        EXPECT_TRUE(part<QLabel>(dialog, "adjustWarning")->isVisible()) << "5 lost of 3";
        // The price change alone would be worth saving, but an impossible loss blocks the whole
        // save.
        EXPECT_FALSE(part<QPushButton>(dialog, "adjustSave")->isEnabled());
        // 70 is 10 below the cost of 80, so the line now tells of a loss and does not vanish.
        part(dialog, "adjustSelling")->setText(QStringLiteral("70"));
        EXPECT_TRUE(part<QLabel>(dialog, "adjustMarginLine")->isVisible()) << "the loss line";
        saveCheckedPicture(
            *dialog->window(),
            QStringLiteral("adjust-dialog-damage-%1.png").arg(QString::fromLatin1(language)));

        // The purchase card leaves the dialog for a new purchase of the product.
        QTest::mouseClick(part<QPushButton>(dialog, "adjustCreatePurchase"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return location().startsWith(QStringLiteral("/purchases/new")); }, 3000))
            << location().toStdString();
        EXPECT_TRUE(location().contains(QStringLiteral("productId=tea")));
        // The new purchase holding the product is given up on purpose.
        app().router().go(QStringLiteral("/home"), Router::Leave::asked);
    }
}

// The switch lies between 768 and 767 pixels of window width, so both sides of it are tried along
// with a clearly wide and a clearly narrow window.
TEST_F(InventoryScreenTest, NarrowWindowsGetTheAdjustDialogAsABottomSheet)
{
    InventoryScreen *screen = openAt(QStringLiteral("/inventory"));
    const struct
    {
        int width;
        bool dialog;
    } widths[] = {{1280, true}, {768, true}, {767, false}, {400, false}};
    for (const auto &w : widths) {
        SCOPED_TRACE(w.width);
        resizeTo(w.width);
        StockAdjustDialog *dialog = adjust(screen, "tea");
        auto *sheet = root->findChild<ModalSheet *>();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->isDialog(), w.dialog);
        // The panel leaves some of the page in view in both forms: in a window 800 high it may
        // take at most 736.
        EXPECT_LE(sheet->panel()->height(), int(root->height() * 0.92));
        if (!w.dialog) {
            // As a sheet it spans the window from side to side and stands on its bottom edge.
            EXPECT_EQ(sheet->panel()->width(), root->width());
            EXPECT_EQ(sheet->panel()->geometry().bottom(), root->rect().bottom());
        }
        // The dialog is closed and gone before the next width, so that the next one is built for
        // that width and is the only one to be found.
        QTest::mouseClick(part<QPushButton>(dialog, "adjustCancel"), Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !root->findChild<StockAdjustDialog *>(); }, 3000));
    }
    for (const char *language : {"en", "ar"}) {
        context().translator->setLanguage(QString::fromLatin1(language));
        // Leaving the page first makes the next opening build it in the language just set.
        app().router().go(QStringLiteral("/home"));
        screen = openAt(QStringLiteral("/inventory"));
        resizeTo(400);
        StockAdjustDialog *dialog = adjust(screen, "tea");
        waitForSettledLayout(*root, 3000);
        saveCheckedPicture(
            *dialog->window(),
            QStringLiteral("adjust-sheet-400-%1.png").arg(QString::fromLatin1(language)));
        QTest::mouseClick(part<QPushButton>(dialog, "adjustCancel"), Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !root->findChild<StockAdjustDialog *>(); }, 3000));
    }
}

// Equal entries keep the order of the page. By status the two out of stock, b at 0 and d at -1,
// come first in page order, then c, which is low, then a. By stock d precedes b, since -1 is less
// than 0. By value the greatest comes first, and an unknown sort changes nothing.
TEST(InventorySort, SortsOnlyThePageAndKeepsTheOrderOfEquals)
{
    QList<Product> page = {stocked("a", "banana", "pcs", 10), stocked("b", "Apple", "pcs", 0),
                           stocked("c", "cherry", "pcs", 3), stocked("d", "date", "pcs", -1)};
    const struct
    {
        const char *sort;
        QStringList ids;
    } cases[] = {
        {"status", {"b", "d", "c", "a"}}, {"stock", {"d", "b", "c", "a"}},
        {"name", {"b", "a", "c", "d"}},   {"value", {"a", "c", "b", "d"}},
        {"other", {"a", "b", "c", "d"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sort);
        QStringList ids;
        for (const Product &product : sortInventory(page, QString::fromLatin1(c.sort)))
            ids << product.id;
        EXPECT_EQ(ids, c.ids);
    }
}

// The figures follow from the fixture's five products: 2 low and 2 out make 4 that need attention,
// 4 of 5 is 80%, and 2 of 5 out is 40%. The second half checks what each window width shows and
// that the chosen view outlasts a narrow window.
TEST_F(InventoryScreenTest, KeyFiguresCountTheShopAndTheGridTakesNarrowWindows)
{
    InventoryScreen *screen = openAt(QStringLiteral("/inventory"));
    auto *kpis = root->findChild<InventoryKpiStrip *>();
    ASSERT_TRUE(kpis);
    // Collects the texts of a card's labels and figures into one list, so a check need not know
    // which widget holds a number. The list is searched for a whole entry: "5" does not match
    // "85%".
    const auto figure = [&](const char *card) {
        QWidget *view = shownOrNewestChild(*kpis, QString::fromLatin1(card));
        QStringList texts;
        for (QLabel *label : view->findChildren<QLabel *>())
            texts << label->text();
        for (StatFigure *value : view->findChildren<StatFigure *>())
            texts << value->value();
        return texts;
    };
    // Five products, two low and two out (a negative stock among them).
    EXPECT_TRUE(figure("inventoryKpiTotal").contains(QStringLiteral("5")));
    EXPECT_TRUE(figure("inventoryKpiAttention").contains(QStringLiteral("4")));
    EXPECT_TRUE(figure("inventoryKpiAttention").contains(QStringLiteral("80%")));
    EXPECT_TRUE(figure("inventoryKpiOut").contains(QStringLiteral("40%")));
    // The attention count in a rose pill: 0xFFE11D48 on 0xFFF43F5E at 10 %.
    const QString description =
        root->findChild<QLabel *>(QStringLiteral("inventoryDescription"))->text();
    // The pill's background is the second colour split into channels, F4 = 244, 3F = 63, 5E = 94,
    // with an alpha of 10% of 255, 25.5, rounded to 26.
    EXPECT_TRUE(description.contains(QStringLiteral("<b>4</b>")));
    EXPECT_TRUE(
        description.contains(QStringLiteral("color:#e11d48; background-color:rgba(244,63,94,26)")))
        << description.toStdString();

    auto *grid = root->findChild<QListView *>(QStringLiteral("inventoryGrid"));
    auto *toggle = root->findChild<QToolButton *>(QStringLiteral("inventoryView_list"));
    const struct
    {
        // The toggle goes first, between 900 and 700, and the key figures go between 700 and 600.
        int width;
        bool kpis;
        bool toggle;
    } widths[] = {{1280, true, true}, {900, true, true}, {700, true, false}, {600, false, false}};
    for (const auto &w : widths) {
        SCOPED_TRACE(w.width);
        resizeTo(w.width);
        EXPECT_EQ(kpis->isVisible(), w.kpis);
        EXPECT_EQ(toggle->isVisible(), w.toggle);
        EXPECT_TRUE(grid->isVisible()) << "the grid is the first view at every width";
    }
    // The list chosen at 900 gives way to the grid at 700 and comes back at 900.
    resizeTo(900);
    QTest::mouseClick(toggle, Qt::LeftButton);
    // view() is the user's choice, while showsGrid() tells what is on screen. They may differ in a
    // narrow window, where the grid is shown without the choice being forgotten.
    EXPECT_EQ(screen->view(), QStringLiteral("list"));
    EXPECT_FALSE(grid->isVisible());
    resizeTo(700);
    EXPECT_TRUE(grid->isVisible());
    resizeTo(900);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(screen->showsGrid() == false);

    // A card opens the stock adjustment of its product.
    resizeTo(400);
    saveCheckedPicture(*root, QStringLiteral("inventory-grid-400.png"));
    // The card's place is read after the resize to 400, since the grid arranges its cards anew for
    // the width.
    const QRect first = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_TRUE(QTest::qWaitFor([this] { return root->findChild<StockAdjustDialog *>(); }, 3000));
}

// Checks the small calculations behind the painted tiles, bars and percentages on their own,
// mostly at their edges.
TEST(InventoryPainting, TilesBarsAndSharesFollowTheirRules)
{
    EXPECT_EQ(thumbPaletteIndex(QString()), 1) << "an empty SKU counts as x";
    EXPECT_EQ(thumbPaletteIndex(QStringLiteral("A")), 2);
    const struct
    {
        double stock;
        qint64 threshold;
        // The rows fit stock divided by twice the threshold, held between 0 and 1: 5 of 10 fills
        // half, 12 of 10 is full, and -3 is empty. With a threshold of 0 the divisor is 1, so 0.5
        // fills half and nothing is divided by zero.
        double fill;
    } bars[] = {{5, 5, 0.5}, {12, 5, 1}, {-3, 5, 0}, {0.5, 0, 0.5}, {1, 0, 1}};
    for (const auto &bar : bars) {
        SCOPED_TRACE(bar.stock);
        EXPECT_DOUBLE_EQ(stockBarFill(bar.stock, bar.threshold), bar.fill);
    }
    // A share of an empty total is 0 and not a division by zero. 1 of 8 is 12.5%, which becomes
    // 13.
    EXPECT_EQ(shareOf(2, 0), 0);
    EXPECT_EQ(shareOf(1, 3), 33);
    EXPECT_EQ(shareOf(1, 8), 13) << "halves round away from zero";
}

// Each tab fills in its own colour when chosen and keeps its count in a pill of its own; a search
// that finds nothing shows the empty state's tile, title and description.
TEST_F(InventoryScreenTest, TabsFillInTheirColoursWithACountPillAndAnEmptyResultSaysSo)
{
    for (const auto &[language, location] :
         {std::pair{"en", "/inventory"}, std::pair{"ar", "/inventory?filter=all"}}) {
        SCOPED_TRACE(language);
        context().translator->setLanguage(QString::fromLatin1(language));
        InventoryScreen *screen = openAt(QString::fromLatin1(location));
        const struct
        {
            const char *tab, *label;
            QRgb fill;
            // The counts stay 5, 2 and 2 whichever tab is open, as they count the shop and not the
            // list shown.
            const char *count;
        } tabs[] = {
            {"all", "inventory.tabAll", AppColors::primary, "5"},
            {"low", "inventory.tabLow", AppColors::orange500, "2"},
            {"out", "inventory.tabOut", AppColors::rose500, "2"},
        };
        for (const auto &t : tabs) {
            SCOPED_TRACE(t.tab);
            auto *tab = screen->findChild<InventoryFilterTab *>(QStringLiteral("inventoryTab_") +
                                                                QString::fromLatin1(t.tab));
            ASSERT_TRUE(tab);
            QTest::mouseClick(tab, Qt::LeftButton);
            // The filter changes before its result is in, so both are waited for; looking at the
            // tab sooner could meet a load still under way.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return screen->provider().filter() == QLatin1String(t.tab) &&
                           !screen->provider().isLoading();
                },
                3000));
            EXPECT_TRUE(tab->isChecked());
            EXPECT_EQ(tab->label(), context().translator->tr(QString::fromLatin1(t.label)));
            EXPECT_EQ(tab->countText(), QString::fromLatin1(t.count));
            // Four pixels in at half height lies beside the label and the pill, so the pixel shows
            // the tab's own fill.
            EXPECT_EQ(tab->grab().toImage().pixelColor(4, tab->height() / 2), QColor(t.fill));
        }
        for (const auto &[width, height] : {std::pair{1280, 720}, std::pair{400, 800}}) {
            // resizeTo() settles the width, with a height of 800; the exact size for the picture
            // is set after it.
            resizeTo(width);
            root->resize(width, height);
            waitForSettledLayout(*root, 3000);
            saveCheckedPicture(*root, QStringLiteral("inventory-tabs-%1-%2.png")
                                          .arg(QString::fromLatin1(language))
                                          .arg(width));
        }
        // The loop above ends on the "out" tab. Going back to "all" makes the search alone the
        // reason for the empty result.
        screen->provider().setFilter(QStringLiteral("all"));
        screen->provider().setSearch(QStringLiteral("no such product"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto *title = screen->findChild<QLabel *>(QStringLiteral("inventoryEmptyTitle"));
                return title && title->isVisible();
            },
            3000));
        EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("inventoryEmptyDesc"))->text(),
                  context().translator->tr(QStringLiteral("inventory.emptyDesc")));
        EXPECT_TRUE(
            screen->findChild<QWidget *>(QStringLiteral("inventoryEmptyIcon"))->isVisible());
        waitForSettledLayout(*root, 3000);
        saveCheckedPicture(
            *root, QStringLiteral("inventory-empty-%1-400.png").arg(QString::fromLatin1(language)));
        resizeTo(1280);
        root->resize(1280, 720);
        waitForSettledLayout(*root, 3000);
        saveCheckedPicture(
            *root,
            QStringLiteral("inventory-empty-%1-1280.png").arg(QString::fromLatin1(language)));
        // Away and back: the next pass opens a screen of its own.
        app().router().go(u"/products");
        // The old page has to be deleted, or the next pass could find it and check widgets made
        // for the language before.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !root->findChild<InventoryScreen *>(); }, 5000));
    }
}

} // namespace

// The pick goes from the menu to the provider and back to the select: the order applied, the name
// read out and the bold entry have to agree.
TEST_F(InventoryScreenTest, TheSortSelectShowsAndAppliesThePickedOrder)
{
    InventoryScreen *screen = openAt(QStringLiteral("/inventory"));
    auto *select = root->findChild<FilterSelect *>(QStringLiteral("inventorySort"));
    ASSERT_TRUE(select && select->menu());
    // The entry is found by its data and not by its text, which depends on the language. It stays
    // null if the menu has no such entry, and the assertion below stops the test.
    QAction *byName = nullptr;
    for (QAction *action : select->menu()->actions())
        byName = action->data().toString() == QStringLiteral("name") ? action : byName;
    ASSERT_TRUE(byName);
    // Triggering the action does what choosing it in the menu does, without opening a popup that
    // would have to be closed again.
    byName->trigger();
    EXPECT_EQ(screen->provider().sort(), QStringLiteral("name"));
    EXPECT_EQ(select->accessibleName(), byName->text());
    EXPECT_TRUE(byName->font().bold());
    QStringList names;
    for (const Product &product : screen->provider().sortedProducts())
        names << product.name;
    // sort() compares by character code, with capitals before small letters. Each of the five
    // names starts with a capital, so this agrees with an alphabetical order: Black tea, Red
    // lentils, Rice, Soap, Sugar.
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
}
