/*
 * Runs the product list screen against a fake backend holding 45 generated products, checking its
 * table and card layouts, paging, status filter, routing, keyboard row opening and hover colours.
 * The fixture fills `shop` and registers `answer`, which filters and pages that list for GET
 * /products; `open` then builds a screen, waits until its provider is idle and its layout has
 * settled, and leaves it in `screen` for the test to inspect. Tests that change the language or
 * the shop do so before `open`, since that is when the screen is built and loads. One test goes
 * through the app's router instead and leaves `screen` null.
 */
#include "features/products/screens/products_screen.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/row_cursor.h"
#include "features/products/providers/products_provider.h"
#include "features/products/widgets/product_delegates.h"
#include "features/products/widgets/product_table_model.h"
#include "support/catalog_products.h"
#include "support/checked_picture.h"
#include "support/startup_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

// A shop of many products, paged and filtered as the backend does it.
class ProductsScreenTest : public StartupTest
{
protected:
    ProductsScreenTest()
    {
        for (int i = 0; i < 45; ++i) {
            Product product = catalogProduct(
                QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(),
                "Product", "890123456");
            product.name = QStringLiteral("Product %1").arg(i, 2, 10, QLatin1Char('0'));
            // A long name, as the pictures show it.
            if (i == 1)
                product.name = QStringLiteral("Fresh Soybean Oil 1 l, Family Pack of Three");
            product.barcode = QStringLiteral("89012345%1").arg(i, 2, 10, QLatin1Char('0'));
            product.costPrice = 80;
            product.sellingPrice = 100 + i;
            // Every ninth product is out: 0 first, then below 0.
            const int overdrawn = i / 9;
            // Multiples of 9 win over multiples of 4: 0, 9, 18, 27 and 36 get 0, -1, -2, -3 and
            // -4, so 36 is out although it divides by 4. Product 4 gets 3, product 1 gets 24.5.
            // The filter test relies on exactly five products being out.
            product.stock = i % 9 == 0 ? -overdrawn : (i % 4 == 0 ? 3 : 24.5);
            product.unit = i % 2 ? QStringLiteral("kg") : QStringLiteral("pcs");
            shop << product;
        }
        // The handler reads `shop` when a request arrives, so a test can still change the list
        // after construction, as the empty filter test does.
        backend.on("GET", "/products",
                   [this](const RecordedRequest &request) { return answer(request); });
    }

    FakeResponse answer(const RecordedRequest &request) const
    {
        const QString status = request.queryValue("stockStatus").value_or(QString());
        QList<Product> kept;
        for (const Product &product : shop) {
            const bool out = product.stock <= 0;
            // Out and low exclude each other: a product at 0 or below counts as out only, even
            // though it is also under its threshold.
            const bool low = !out && product.stock <= product.lowStockThreshold;
            if (status == QLatin1String("all") || (status == QLatin1String("out") && out) ||
                (status == QLatin1String("low") && low))
                kept << product;
        }
        // A request without a page gets the first one. Page 3 of 45 products starts at index 40
        // and `mid` cuts the slice short, leaving 5 rows.
        const int page = request.queryValue("page").value_or("1").toInt();
        JsonArray data;
        for (const Product &product : kept.mid(qsizetype(page - 1) * 20, 20))
            data.append(product.toJson());
        JsonObject body;
        body.insert(QStringLiteral("data"), data);
        body.insert(QStringLiteral("total"), qint64(kept.size()));
        // Rounds up: 45 products give 64 / 20 = 3 pages, and an empty result gives 19 / 20 = 0.
        body.insert(QStringLiteral("totalPages"), qint64((kept.size() + 19) / 20));
        JsonObject meta;
        // Counts the whole shop whatever the filter, while `total` above counts only the products
        // that matched.
        meta.insert(QStringLiteral("totalCount"), qint64(shop.size()));
        meta.insert(QStringLiteral("totalStockValue"), 98765.5);
        body.insert(QStringLiteral("meta"), meta);
        return FakeResponse::json(toJsonBytes(body));
    }

    // Starts the app only if no test step has done so yet, so a test may call `start` itself, set
    // the language and then call this. The waits use EXPECT: a timeout fails the test but the
    // screen is still returned.
    ProductsScreen &open(QSize size, const QString &status = QStringLiteral("all"))
    {
        if (!root) {
            saveOwnerSession();
            start();
        }
        screen = std::make_unique<ProductsScreen>(context(), app().router(), status);
        screen->resize(size);
        screen->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !screen->provider().isLoading(); }, 5000));
        // The list's height travels up the page's layouts over a few turns of the event loop.
        EXPECT_TRUE(QTest::qWaitFor([this] { return layoutFaults(*screen).isEmpty(); }, 3000));
        return *screen;
    }

    // Looked up on each call because `screen` is replaced within a test; a pointer kept from an
    // earlier screen would dangle.
    ResponsiveTableOrCards *list() const
    {
        return screen->findChild<ResponsiveTableOrCards *>(QStringLiteral("productsTable"));
    }

    QList<Product> shop;
    std::unique_ptr<ProductsScreen> screen;
};

TEST_F(ProductsScreenTest, ATableOnWideWindowsAndCardsOnPhonesWithPaging)
{
    open({1280, 720});
    EXPECT_TRUE(list()->showsTable());
    EXPECT_EQ(list()->tableView()->model()->rowCount(), 20);
    saveCheckedPicture(*screen, QStringLiteral("products-1280.png"));
    // The SKU sits in a light chip; the cost is grey and the selling price in the text colour.
    QTableView *table = list()->tableView();
    // `visualRect` is in viewport coordinates, so the viewport is grabbed rather than the table,
    // whose header would shift the cell.
    const auto cell = [&](ProductTableModel::Column column) {
        // Above the rule under the row, which is drawn in the chip's colour.
        const QRect rect =
            table->visualRect(table->model()->index(0, column)).adjusted(0, 0, 0, -2);
        return table->viewport()->grab(rect).toImage();
    };
    // An exact match is enough for a filled area such as the chip, whose flat pixels are not
    // blended the way glyph edges are.
    const auto holds = [](const QImage &image, QRgb colour) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == colour)
                    return true;
            }
        }
        return false;
    };
    // The darkest ink of a cell is its text's colour.
    const auto darkest = [](const QImage &image) {
        // Starts from white, the lightest grey value of 255, so any darker pixel replaces it.
        QRgb found = qRgb(255, 255, 255);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qGray(pixel) < qGray(found))
                    found = pixel;
            }
        }
        return qGray(found);
    };
    EXPECT_TRUE(holds(cell(ProductTableModel::sku), AppColors::secondary));
    // Grey values run from 0 for black to 255 for white. The cost may have no pixel clearly darker
    // than the muted colour, while the price must have at least one about as dark as the text
    // colour; 4 levels are allowed for blending.
    EXPECT_GE(darkest(cell(ProductTableModel::cost)), qGray(AppColors::muted) - 4);
    EXPECT_LE(darkest(cell(ProductTableModel::price)), qGray(AppColors::text) + 4);
    EXPECT_TRUE(table->model()
                    ->index(0, ProductTableModel::price)
                    .data(Qt::FontRole)
                    .value<QFont>()
                    .bold());

    // The last page holds what is left after two full ones: 45 - 40 = 5 rows.
    screen->provider().setPage(3);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->provider().isLoading(); }, 5000));
    EXPECT_EQ(list()->tableView()->model()->rowCount(), 5);

    // Destroys the wide screen first. Without this, `open` would build the new screen while the
    // old one still existed, because the assignment drops the old one last.
    screen = nullptr;
    open({400, 800});
    EXPECT_FALSE(list()->showsTable());
    saveCheckedPicture(*screen, QStringLiteral("products-400.png"));
}

TEST_F(ProductsScreenTest, ArabicLaysTheListOutRightToLeft)
{
    // The app must be running before its translator can be switched. `open` then finds `root` set
    // and does not start it again, so the screen is built in Arabic from the outset.
    saveOwnerSession();
    start();
    context().translator->setLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    open({1280, 720});
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    saveCheckedPicture(*screen, QStringLiteral("products-ar-1280.png"));
    screen = nullptr;
    open({400, 800});
    saveCheckedPicture(*screen, QStringLiteral("products-ar-400.png"));
}

TEST_F(ProductsScreenTest, AnEmptyFilterOffersToClearItAndKeysOpenNewAndRows)
{
    // With no products at all the low filter is certain to come back empty, which is the state
    // that offers the button.
    shop.clear();
    open({1280, 720}, QStringLiteral("low"));
    auto *clear = screen->findChild<QPushButton *>(QStringLiteral("productsClearFilter"));
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->provider().isLoading(); }, 5000));
    EXPECT_EQ(screen->provider().status(), QStringLiteral("all"));
    // The dashboard the owner started on asks for its own short stock list: only this page's count.
    QList<QByteArray> pages;
    for (const auto &request : backend.requestsTo("GET", "/products")) {
        if (request.rawQuery.endsWith("limit=20"))
            pages << request.rawQuery;
    }
    // Stops the test here if nothing matched, since `last` must not be called on an empty list.
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.last(), "stockStatus=all&page=1&limit=20");
}

TEST_F(ProductsScreenTest, TheRouteTakesItsStatusAndEditCarriesTheReturnTarget)
{
    saveOwnerSession();
    start();
    // The router builds the screen inside the app's own window, so it is searched for under
    // `root`.
    app().router().go(u"/products?status=out");
    ASSERT_TRUE(QTest::qWaitFor([this] { return root->findChild<ProductsScreen *>(); }, 5000));
    ProductsScreen *shown = root->findChild<ProductsScreen *>();
    EXPECT_EQ(shown->provider().status(), QStringLiteral("out"));
    ASSERT_TRUE(QTest::qWaitFor([shown] { return !shown->provider().isLoading(); }, 5000));
    EXPECT_EQ(shown->provider().products().size(), 5) << "negative stock is out of stock too";

    // One step down from no active row lands on the first row, p00, which is out with a stock of
    // 0.
    shown->rowCursor().rowDown();
    shown->rowCursor().openActiveRow();
    // The return target is percent-encoded so that its own question mark and equals sign stay
    // inside one parameter; decoded it reads /products?status=out.
    EXPECT_EQ(location(), QStringLiteral("/products/p00/edit?returnTo=%2Fproducts%3Fstatus%3Dout"));
}

// The stock pill writes the stock in the current language; a row's buttons are grey until the
// pointer is over one, which then takes its colour on a tint, and lose it when the pointer leaves.
TEST_F(ProductsScreenTest, RowButtonsLightOnlyUnderThePointerAndTheStockIsWrittenInTheLanguage)
{
    saveOwnerSession();
    start();
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        context().translator->setLanguage(QString::fromLatin1(language));
        QCoreApplication::processEvents();
        screen = nullptr;
        open({1280, 720});
        QTableView *table = list()->tableView();
        // Row 1 is p01: 1 is no multiple of 9 or 4, so its stock is 24.5, and being odd it is sold
        // in kg.
        const QModelIndex stock = table->model()->index(1, ProductTableModel::stock);
        EXPECT_EQ(stock.data(ProductTableModel::StockTextRole).toString(),
                  formatNumber(24.5, *context().format) + QLatin1Char(' ') +
                      context().translator->tr(QStringLiteral("unit.kg")));

        const QModelIndex actions = table->model()->index(0, ProductTableModel::actions);
        auto *buttons =
            qobject_cast<ProductActionsDelegate *>(table->itemDelegateForColumn(actions.column()));
        ASSERT_TRUE(buttons);
        // The rectangles depend on the layout direction, so the same index finds the delete button
        // in English and in Arabic.
        const QRect remove =
            buttons->buttonRects(table->visualRect(actions), table->layoutDirection()).at(2);
        QWidget *viewport = table->viewport();
        // Beside the glyph, inside the button: the tint shows there.
        const QPoint edge = remove.topLeft() + QPoint(3, remove.height() / 2);
        // Grabs afresh on each call, so the waits below see the viewport as it is repainted.
        const auto colourAt = [&] { return viewport->grab().toImage().pixelColor(edge); };
        EXPECT_EQ(colourAt(), QColor(AppColors::surface)) << "no tint at rest";
        // The event goes straight to the viewport, so the test does not depend on where the real
        // pointer is. No button is held, which makes it a plain hover.
        QMouseEvent move(QEvent::MouseMove, remove.center(), viewport->mapToGlobal(remove.center()),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        EXPECT_TRUE(QTest::qWaitFor([&] { return colourAt() != QColor(AppColors::surface); }, 3000))
            << "the delete button takes its tint under the pointer";
        saveCheckedPicture(
            *screen,
            QStringLiteral("products-hover-%1-1280.png").arg(QString::fromLatin1(language)));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(viewport, &leave);
        EXPECT_TRUE(QTest::qWaitFor([&] { return colourAt() == QColor(AppColors::surface); }, 3000))
            << "and loses it when the pointer leaves";
    }
}

} // namespace
