/*
 * Exercises creating and editing a product from key strokes to the JSON that leaves, against a
 * fake backend. The fixture's constructor registers the backend's answers, startAsTaxedOwner()
 * must run next, and openAt() then goes to a route and waits until its form is usable. Tests find
 * widgets by object name, type and click, then judge a save by the recorded request and by the
 * route that follows it. A test may register a route again to change its answer. Some build a
 * screen directly instead, to choose its size freely. Pictures are taken once the layout has come
 * to rest.
 */
#include "features/products/screens/product_edit_screen.h"
#include "features/products/screens/product_new_screen.h"

#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/offline/cached_products.h"
#include "features/products/widgets/auto_gen_switch.h"
#include "features/products/widgets/product_form.h"
#include "features/products/widgets/unit_picker_sheet.h"
#include "support/catalog_products.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"
#include "support/startup_fixture.h"

#include "core/theme/app_colors.h"
#include "core/widgets/modal_sheet.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <cmath>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

// A colour at `alpha` of its strength over white, as a tinted pill shows it.
QColor blend(QRgb colour, double alpha)
{
    const auto mix = [alpha](int channel) {
        // Each channel moves towards 255: 55 at a strength of 0.1 gives 5.5 + 229.5 = 235, and 255
        // stays 255.
        return int(std::lround(channel * alpha + 255 * (1 - alpha)));
    };
    return QColor(mix(qRed(colour)), mix(qGreen(colour)), mix(qBlue(colour)));
}

// Equal but for the rounding of a translucent fill.
bool nearColour(const QColor &a, const QColor &b)
{
    // Each channel may be off by 2, whichever way the painter rounds. The alpha is not compared.
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// Asks for one pixel of the exact colour. The smoothed edges of letters are mixtures, but the
// inside of a stroke carries the full colour, so a single hit shows that the text was drawn in it.
bool containsColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// The owner of a shop that charges tax, against a backend that creates and updates products.
class ProductFormScreensTest : public StartupTest
{
protected:
    ProductFormScreensTest()
    {
        // By default no code is known, so a scanned one may become a new product. A test that
        // needs a known code registers this route again.
        backend.on("GET", "/products/lookup/:code", FakeResponse::json(R"({"found":false})"));
        // Answers with a product made from the request, so that the app goes on with the name,
        // code and price just sent.
        backend.on("POST", "/products", [](const RecordedRequest &request) {
            JsonObject product = parseJson(request.body).toMap();
            Product created = catalogProduct("new-1", "x");
            created.name = product.value(QLatin1String("name")).toString();
            const QString code = product.value(QLatin1String("barcode")).toString();
            // Plays the server's part in code generation: an empty barcode gets this fixed one,
            // and the flag on the next line is set in just that case.
            created.barcode = code.isEmpty() ? QStringLiteral("2000000000017") : code;
            created.isCustomBarcode = code.isEmpty();
            created.sellingPrice = product.value(QLatin1String("sellingPrice")).toDouble();
            return FakeResponse::json(toJsonBytes(created.toJson()), 201);
        });
        Product tea = catalogProduct("p1", "Black Tea", "8901234567817");
        tea.costPrice = 210;
        tea.sellingPrice = 245;
        tea.stock = 12.5;
        tea.unit = QStringLiteral("kg");
        backend.on("GET", "/products/:id", FakeResponse::json(toJsonBytes(tea.toJson())));
        // The answer is the stored tea whatever was sent, so a test of an edit has to read the
        // request body and learns nothing from the reply.
        backend.on("PUT", "/products/:id", FakeResponse::json(toJsonBytes(tea.toJson())));
    }

    // Call it once, before openAt(). The session is saved before start(), so the app comes up with
    // the owner already signed in.
    void startAsTaxedOwner()
    {
        UserInfo owner = user(QStringLiteral("u-1"));
        ShopTaxSettings tax;
        tax.enabled = true;
        tax.defaultRate = 5;
        tax.label = QStringLiteral("VAT");
        // The form offers a chip for a rate under the name productTaxRate_ and its number, which
        // tests click for 5 and 15.
        tax.rates = {0, 5, 15};
        owner.organizationTax = tax;
        saveSession(owner, {store(QStringLiteral("s1"))});
        start();
        root->resize(1280, 720);
        root->show();
    }

    // Returns the screen once its form exists and has at least its minimum height. Both waits only
    // record a failure and do not stop the test.
    template <typename Screen>
    Screen *openAt(const QString &location)
    {
        app().router().go(location);
        Screen *screen = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Looked up anew on each pass, since the screen appears some time after go(), and
                // its form may come later still.
                screen = root->findChild<Screen *>();
                return screen && screen->form();
            },
            5000));
        // The form is laid out in a few passes after it arrives; a click before the last one
        // lands on a squeezed widget.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return screen->form()->height() >= screen->form()->minimumSizeHint().height(); },
            5000));
        return screen;
    }

    // Finds a widget by object name at any depth. Null comes back when the name is missing or
    // belongs to another type, so anything but a line edit needs its type spelled out.
    template <typename T = QLineEdit>
    T *field(QWidget *screen, const char *name)
    {
        return screen->findChild<T *>(QString::fromLatin1(name));
    }

    // Needs at least one recorded request of this kind, because last() on an empty list is not
    // allowed. Call it after waiting for the save.
    JsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        return parseJson(backend.requestsTo(method, path).last().body).toMap();
    }
};

TEST_F(ProductFormScreensTest, AScannedCodeBecomesAProductThatTheTillGetsBack)
{
    startAsTaxedOwner();
    // The device holds a copy of the catalogue: a created product joins it at once.
    const JsonObject tea = catalogProduct("p1", "Black Tea", "8901234567817").toJson();
    await(context().database->saveProductCache(QStringLiteral("s1"), {tea}, QStringLiteral("p1"),
                                               QStringLiteral("2025-01-01T00:00:00Z")));
    // The return target is encoded so that its own question mark and equals sign stay out of the
    // outer query. Decoded, the barcode has a space at each end and the target is /pos?cart=2.
    auto *screen = openAt<ProductNewScreen>(
        QStringLiteral("/products/new?barcode=%20Abc-123x%20&returnTo=%2Fpos%3Fcart%3D2"));
    // The wedge's code is trimmed; its letters keep their case.
    EXPECT_EQ(backend.requestsTo("GET", "/products/lookup/Abc-123x").size(), 1);
    EXPECT_EQ(field(screen, "productBarcode")->text(), QStringLiteral("Abc-123x"));
    QTest::keyClicks(field(screen, "productName"), QStringLiteral("Mango juice"));
    // The keys arrive one by one, so a refused character is simply missing and the typing goes on:
    // 60.2.55 leaves 60.255, and 8-0 leaves 80.
    QTest::keyClicks(field(screen, "productCost"), QStringLiteral("60.2.55"));
    QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("8-0"));
    EXPECT_EQ(field(screen, "productCost")->text(), QStringLiteral("60.255"))
        << "a second point is refused, a third decimal taken";
    EXPECT_EQ(field(screen, "productSelling")->text(), QStringLiteral("80"))
        << "a minus sign is refused, not read as 0";
    QTest::keyClicks(field(screen, "productStock"), QStringLiteral("12.5"));
    EXPECT_EQ(field(screen, "productStock")->text(), QStringLiteral("12.5"))
        << "opening stock takes a point in any unit";
    // The chosen unit and tax rate show as chosen: filled, the unit with a check mark.
    const auto fillOf = [](QPushButton *chip) {
        // Four pixels in from the left at half height lies within the chip but clear of its label,
        // so this reads the fill.
        return chip->grab().toImage().pixelColor(4, chip->height() / 2);
    };
    auto *pieces = field<QPushButton>(screen, "unit_pcs");
    auto *kilos = field<QPushButton>(screen, "unit_kg");
    EXPECT_TRUE(pieces->isChecked());
    EXPECT_FALSE(pieces->icon().isNull());
    EXPECT_EQ(fillOf(pieces), QColor(AppColors::primary));
    EXPECT_EQ(fillOf(kilos), QColor(AppColors::secondary));
    auto *shopRate = field<QPushButton>(screen, "productTaxDefault");
    auto *fivePercent = field<QPushButton>(screen, "productTaxRate_5");
    EXPECT_EQ(fillOf(shopRate), QColor(AppColors::text));
    // The rates exclude one another: choosing 5 % fills its chip and takes the fill from the
    // shop's default.
    QTest::mouseClick(fivePercent, Qt::LeftButton);
    EXPECT_EQ(fillOf(fivePercent), QColor(AppColors::text));
    EXPECT_EQ(fillOf(shopRate), QColor(AppColors::secondary));
    auto *scroll = screen->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    scroll->ensureWidgetVisible(fivePercent);
    EXPECT_TRUE(QTest::qWaitFor([this] { return layoutFaults(*root).isEmpty(); }, 3000));
    saveCheckedPicture(*root, QStringLiteral("product-new-units-1280.png"));
    scroll->ensureWidgetVisible(field(screen, "productBarcode"));
    // A chosen rate is also written into this field, so it is cleared first or the digits would be
    // added to the 5.
    field(screen, "productTaxCustom")->clear();
    QTest::keyClicks(field(screen, "productTaxCustom"), QStringLiteral("150"));
    EXPECT_EQ(field(screen, "productTaxCustom")->text(), QStringLiteral("150"))
        << "the rate typed stays shown; 100 is what is saved";
    EXPECT_TRUE(QTest::qWaitFor([this] { return layoutFaults(*root).isEmpty(); }, 3000));
    saveCheckedPicture(*root, QStringLiteral("product-new-1280.png"));

    QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return location().startsWith(u"/pos"); }, 5000));
    // The target already has a query, so the code is joined to it with an ampersand and cart=2
    // survives.
    EXPECT_EQ(location(), QStringLiteral("/pos?cart=2&addBarcode=Abc-123x"));
    const JsonObject body = lastBody("POST", "/products");
    EXPECT_EQ(body.value(QLatin1String("barcode")), JsonValue("Abc-123x"));
    EXPECT_EQ(body.value(QLatin1String("costPrice")), JsonValue(60.255));
    EXPECT_EQ(body.value(QLatin1String("stock")), JsonValue(12.5));
    // The 150 typed is cut to 100 only on its way out; the field went on showing 150.
    EXPECT_EQ(body.value(QLatin1String("taxRate")), JsonValue(100.0));
    EXPECT_EQ(backend.requestsTo("POST", "/products").size(), 1);
    // The till finds the code in the offline catalogue at once.
    std::optional<Product> cached;
    // Polled, because the local copy may be written a little after the page has changed. The code
    // is asked for in other letter case than it was saved with, so the lookup has to ignore case.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            cached =
                QCoro::waitFor(context().cachedProducts->byBarcode(QStringLiteral("abc-123X")));
            return cached.has_value();
        },
        3000));
    EXPECT_EQ(cached->name, QStringLiteral("Mango juice"));
}

TEST_F(ProductFormScreensTest, OnlyALocalReturnTargetIsFollowedAndAGeneratedCodeComesBack)
{
    startAsTaxedOwner();
    // The first target starts with a slash and yet names another host, since two slashes begin a
    // host name; the second is a full address. A check for a leading slash alone would let the
    // first through. Both saves have to end on the product list.
    for (const char *target : {"%2F%2Fevil.example%2Fpos", "https%3A%2F%2Fevil.example"}) {
        SCOPED_TRACE(target);
        auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new?returnTo=") +
                                                QString::fromLatin1(target));
        QTest::keyClicks(field(screen, "productName"), QStringLiteral("Tea"));
        QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("10"));
        QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return location() == u"/products"; }, 5000));
    }
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new?returnTo=%2Fpos"));
    QTest::keyClicks(field(screen, "productName"), QStringLiteral("Loose dates"));
    QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("10"));
    // With the switch on, the request has no code of its own, and the one handed to the till is
    // taken from the backend's answer.
    QTest::mouseClick(field<QWidget>(screen, "productAutoGenerate"), Qt::LeftButton);
    QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return location().startsWith(u"/pos"); }, 5000));
    // This target has no query, so the code starts one with a question mark, unlike /pos?cart=2,
    // where it is joined by an ampersand.
    EXPECT_EQ(location(), QStringLiteral("/pos?addBarcode=2000000000017"));
}

TEST_F(ProductFormScreensTest, TheAutoGenerateSwitchFlipsOnATapAnywhereAndLockedTakesNone)
{
    startAsTaxedOwner();
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    QLineEdit *barcode = field(screen, "productBarcode");
    auto *generate = field<QAbstractButton>(screen, "productAutoGenerate");
    ASSERT_TRUE(barcode && generate);
    QTest::keyClicks(barcode, QStringLiteral("890123"));
    // One tap near each end of the switch. The order matters: it starts off, so the tap at the
    // right turns it on and the one at the left turns it off again.
    const struct
    {
        int x;
        bool on;
    } taps[] = {{generate->width() - 2, true}, {2, false}};
    for (const auto &tap : taps) {
        SCOPED_TRACE(tap.x);
        QTest::mouseClick(generate, Qt::LeftButton, {}, QPoint(tap.x, generate->height() / 2));
        EXPECT_EQ(generate->isChecked(), tap.on);
        // While the code is to be generated, the field takes no typing and shows a dash in place
        // of its hint.
        EXPECT_EQ(barcode->isEnabled(), !tap.on);
        EXPECT_EQ(barcode->placeholderText() == QStringLiteral("—"), tap.on);
    }
    // The switch is off again here, yet the 890123 typed before is gone: turning it on cleared the
    // field, and turning it off does not bring the code back.
    EXPECT_TRUE(barcode->text().isEmpty()) << "a generated code replaces the typed one";
    EXPECT_TRUE(generate->findChild<QLabel *>()->text().isUpper());

    AutoGenSwitch locked(QStringLiteral("Auto"));
    // Checked before it is locked, so the state under test is a locked switch that is on; a click
    // that got through would show as off.
    locked.setChecked(true);
    locked.setLocked(true);
    locked.show();
    QTest::mouseClick(&locked, Qt::LeftButton);
    EXPECT_TRUE(locked.isChecked()) << "a generated code stays generated";
    // The faded look comes from an opacity effect on the widget itself, so the cast gives null if
    // the lock sets none.
    auto *faded = qobject_cast<QGraphicsOpacityEffect *>(locked.graphicsEffect());
    ASSERT_TRUE(faded);
    EXPECT_DOUBLE_EQ(faded->opacity(), 0.5);
}

TEST_F(ProductFormScreensTest, ANewProductStartsWithALowStockThresholdOfOne)
{
    startAsTaxedOwner();
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    EXPECT_EQ(field(screen, "productThreshold")->text(), QStringLiteral("1"));
    QTest::keyClicks(field(screen, "productName"), QStringLiteral("Tea"));
    // Zero is a price like any other here and lets the save through; only an empty field holds it
    // back.
    QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("0"));
    QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !backend.requestsTo("POST", "/products").isEmpty(); }, 5000));
    EXPECT_EQ(lastBody("POST", "/products").value(QLatin1String("lowStockThreshold")),
              JsonValue(1));
}

TEST_F(ProductFormScreensTest, TheNumberFieldsTakeAPointAsTheirKindAllowsInEveryUnit)
{
    startAsTaxedOwner();
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    QTest::keyClicks(field(screen, "productName"), QStringLiteral("Rice"));
    QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("60"));
    // The unit changes while the rules stay: stock and tax rate take a point for kilos, pieces and
    // boxes alike. The sent rate differs from the typed one only in the last case, where 150 is
    // cut to 100.
    const struct
    {
        const char *unit, *stock, *taxRate;
        double sentStock, sentRate;
    } cases[] = {
        // Whole units as well as divisible ones: the typed stock is kept as it stands.
        {"kg", "2.5", "8.875", 2.5, 8.875},
        {"pcs", "2.5", "8.875", 2.5, 8.875},
        {"box", "0.75", "150", 0.75, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        // The joined string is a temporary that lives to the end of this statement, so its c_str()
        // is good for the whole lookup.
        QTest::mouseClick(field<QPushButton>(screen, (std::string("unit_") + c.unit).c_str()),
                          Qt::LeftButton);
        for (const auto &[name, typed] :
             {std::pair{"productStock", c.stock}, std::pair{"productThreshold", "2.5"},
              std::pair{"productTaxCustom", c.taxRate}}) {
            // The threshold starts at 1, so without clearing it the typed 2.5 would come out as
            // 125 and not 25.
            field(screen, name)->clear();
            QTest::keyClicks(field(screen, name), QString::fromLatin1(typed));
        }
        EXPECT_EQ(field(screen, "productStock")->text(), QString::fromLatin1(c.stock));
        EXPECT_EQ(field(screen, "productThreshold")->text(), QStringLiteral("25"))
            << "the threshold counts whole units only";
        EXPECT_EQ(field(screen, "productTaxCustom")->text(), QString::fromLatin1(c.taxRate));
        // Requests add up over the cases, so the wait is for one more than before, not for the
        // first one.
        const qsizetype before = backend.requestsTo("POST", "/products").size();
        // Calls the form directly, without a click on the save button, so the button need not be
        // scrolled into view.
        screen->form()->submit();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return backend.requestsTo("POST", "/products").size() > before; }, 5000));
        const JsonObject body = lastBody("POST", "/products");
        EXPECT_EQ(body.value(QLatin1String("stock")), JsonValue(c.sentStock));
        EXPECT_EQ(body.value(QLatin1String("taxRate")), JsonValue(c.sentRate));
        // The save leaves the page: the next case starts on a new form.
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/products"; }, 5000));
        // Also leaves a fresh form behind after the last case, which the check after the loop goes
        // on with.
        screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
        QTest::keyClicks(field(screen, "productName"), QStringLiteral("Rice"));
        QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("60"));
    }
    // Choosing another unit leaves the typed stock as it was.
    QTest::mouseClick(field<QPushButton>(screen, "unit_kg"), Qt::LeftButton);
    QTest::keyClicks(field(screen, "productStock"), QStringLiteral("1.5"));
    QTest::mouseClick(field<QPushButton>(screen, "unit_box"), Qt::LeftButton);
    EXPECT_EQ(field(screen, "productStock")->text(), QStringLiteral("1.5"));
}

TEST_F(ProductFormScreensTest, TheMarginChipRoundsThePercentAndKeepsItsSign)
{
    startAsTaxedOwner();
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    // The percentage is the difference over the cost: 80 to 100 is 20 / 80 = +25%. The sign and
    // colour follow the difference before rounding, so 100 to 100.4 reads +0% and 100 to 99.7
    // reads -0%, while equal prices have no sign and their own colour. A half is rounded up: 100
    // to 100.5 is 0.5 and shows +1%.
    const struct
    {
        const char *cost, *selling, *chip;
        QRgb colour;
    } cases[] = {
        {"10", "10", "0%", AppColors::amber500},     {"3", "2", "-33%", AppColors::error},
        {"100", "100.4", "+0%", AppColors::inStock}, {"100", "99.7", "-0%", AppColors::error},
        {"80", "100", "+25%", AppColors::inStock},   {"100", "100.5", "+1%", AppColors::inStock},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cost) + " " + c.selling);
        for (const auto &[name, typed] :
             {std::pair{"productCost", c.cost}, std::pair{"productSelling", c.selling}}) {
            QLineEdit *price = field(screen, name);
            // Selecting everything makes the typing replace the price left by the previous case.
            price->selectAll();
            QTest::keyClicks(price, QString::fromLatin1(typed));
        }
        auto *chip = field<QLabel>(screen, "productMargin");
        EXPECT_EQ(chip->text(), QString::fromLatin1(c.chip));
        // The text in the case's colour, on a pill of it at a tenth of its strength.
        const QImage image = chip->parentWidget()->grab(chip->geometry()).toImage();
        // The second row of pixels at mid width lies above the letters, so this is the pill alone.
        EXPECT_PRED2(nearColour, image.pixelColor(chip->width() / 2, 1), blend(c.colour, 0.1));
        EXPECT_TRUE(containsColour(image, QColor(c.colour)));
    }
    // The selling price is drawn bold in blue, the cost in the text colour.
    EXPECT_EQ(field(screen, "productSelling")->palette().color(QPalette::Text),
              QColor(AppColors::primary));
    EXPECT_TRUE(field(screen, "productSelling")->font().bold());
    EXPECT_EQ(field(screen, "productCost")->palette().color(QPalette::Text),
              QColor(AppColors::text));
    EXPECT_FALSE(field(screen, "productCost")->font().bold());
}

TEST_F(ProductFormScreensTest, ACodeOfThisShopIsRefusedAndABlankNameIsNeverSent)
{
    startAsTaxedOwner();
    // From here on the backend reports each code as one of this shop's own products.
    backend.on("GET", "/products/lookup/:code",
               FakeResponse::json(R"({"source":"local_store","data":{"productId":"p1"}})"));
    openAt<ProductNewScreen>(QStringLiteral("/products/new?barcode=8901234567817&returnTo=%2Fpos"));
    // The route loses its whole query, the return target as well as the code, so what follows is a
    // plain empty form.
    ASSERT_TRUE(QTest::qWaitFor([this] { return location() == u"/products/new"; }, 5000));
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    // Three spaces fill the field but count as no name.
    QTest::keyClicks(field(screen, "productName"), QStringLiteral("   "));
    QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("10"));
    QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
    EXPECT_TRUE(field<QLabel>(screen, "productNameProblem")->isVisible());
    EXPECT_TRUE(backend.requestsTo("POST", "/products").isEmpty());
}

// A required field left empty is named at the field, in view, until it is filled; a product
// without a selling price is never sent (the till would sell it for nothing).
TEST_F(ProductFormScreensTest, ASellingPriceLeftEmptyIsAskedForAtItsFieldAndNothingIsSent)
{
    startAsTaxedOwner();
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    QTest::keyClicks(field(screen, "productName"), QStringLiteral("Tea"));
    QTest::keyClicks(field(screen, "productCost"), QStringLiteral("8"));
    QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
    auto *problem = field<QLabel>(screen, "productSellingProblem");
    ASSERT_TRUE(problem);
    // visibleRegion() is empty for a label scrolled out of view, while isVisible() would still be
    // true. Waiting on the region shows that the form really scrolled to the message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !problem->visibleRegion().isEmpty(); }, 3000))
        << "the message is in view";
    const Translator &words = *context().translator;
    EXPECT_EQ(problem->text(), words.tr(QStringLiteral("product.sellingPrice")) + QLatin1Char(' ') +
                                   words.tr(QStringLiteral("validation.required")));
    EXPECT_FALSE(field<QLabel>(screen, "productFormError")->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return layoutFaults(*root).isEmpty(); }, 3000));
    saveCheckedPicture(*root, QStringLiteral("product-new-required-1280.png"));
    QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("."));
    // isHidden() asks for the label's own state and does not depend on whether its parents are
    // shown.
    EXPECT_FALSE(problem->isHidden()) << "a lone point is no price";
    QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("5"));
    EXPECT_TRUE(problem->isHidden()) << "gone once the field is filled";
    // One backspace for each letter of Tea. Unlike clear(), key strokes also emit textEdited, as a
    // user's typing would.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field(screen, "productName"), Qt::Key_Backspace);
    QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
    EXPECT_FALSE(field<QLabel>(screen, "productNameProblem")->isHidden());
    EXPECT_TRUE(problem->isHidden());
    QTest::keyClicks(field(screen, "productName"), QStringLiteral("Tea"));
    EXPECT_TRUE(field<QLabel>(screen, "productNameProblem")->isHidden());
    // Covers both refused saves, the one without a price and the one without a name. Only the
    // third click below sends something.
    EXPECT_TRUE(backend.requestsTo("POST", "/products").isEmpty());
    QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return location() == u"/products"; }, 5000));
    // The point and the 5 typed one after the other make .5, which is sent as 0.5.
    EXPECT_EQ(lastBody("POST", "/products").value(QLatin1String("sellingPrice")), JsonValue(0.5));
}

// Prices are kept to the figure the user left: a price per gram is typed and sent with its
// decimals, and a stored price of more than two decimals goes back unchanged when only the name
// is edited.
TEST_F(ProductFormScreensTest, PricesAndTaxRatesAreSentWithEveryDecimalAsTypedOrStored)
{
    startAsTaxedOwner();
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    QTest::keyClicks(field(screen, "productName"), QStringLiteral("Saffron"));
    QTest::keyClicks(field(screen, "productCost"), QStringLiteral("0.015"));
    QTest::keyClicks(field(screen, "productSelling"), QStringLiteral("0.0225"));
    QTest::keyClicks(field(screen, "productTaxCustom"), QStringLiteral("8.875"));
    EXPECT_EQ(field(screen, "productTaxCustom")->text(), QStringLiteral("8.875"));
    QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return location() == u"/products"; }, 5000));
    const JsonObject created = lastBody("POST", "/products");
    // Exact comparison works because the same decimal text gives the same double on both sides.
    EXPECT_EQ(created.value(QLatin1String("costPrice")), JsonValue(0.015));
    EXPECT_EQ(created.value(QLatin1String("sellingPrice")), JsonValue(0.0225));
    EXPECT_EQ(created.value(QLatin1String("taxRate")), JsonValue(8.875));

    // Prices rounded to two places would come back as 0.13 and 0.19, so an edit that touches only
    // the name would show any rounding on load or on save.
    Product saffron = catalogProduct("p1", "Saffron", "8901234567817");
    saffron.costPrice = 0.125;
    saffron.sellingPrice = 0.1875;
    backend.on("GET", "/products/:id", FakeResponse::json(toJsonBytes(saffron.toJson())));
    auto *edit = openAt<ProductEditScreen>(QStringLiteral("/products/p1/edit"));
    // The cursor stands behind the loaded name, so the keys are added to it and give "Saffron 1
    // g".
    QTest::keyClicks(field(edit, "productName"), QStringLiteral(" 1 g"));
    QTest::mouseClick(field<QPushButton>(edit, "productSave"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return location() == u"/products"; }, 5000));
    const JsonObject updated = lastBody("PUT", "/products/p1");
    EXPECT_EQ(updated.value(QLatin1String("name")), JsonValue("Saffron 1 g"));
    EXPECT_EQ(updated.value(QLatin1String("costPrice")), JsonValue(0.125));
    EXPECT_EQ(updated.value(QLatin1String("sellingPrice")), JsonValue(0.1875));
}

TEST_F(ProductFormScreensTest, EditingPriceAndTaxNeverSendsStockAndGoesBack)
{
    startAsTaxedOwner();
    auto *screen = openAt<ProductEditScreen>(
        QStringLiteral("/products/p1/edit?returnTo=%2Fproducts%3Fstatus%3Dlow"));
    // When editing, the field shows the stock together with its unit, where the form for a new
    // product takes a bare number.
    EXPECT_EQ(field(screen, "productStock")->text(), QStringLiteral("12.5 kg"));
    QLineEdit *selling = field(screen, "productSelling");
    selling->selectAll();
    QTest::keyClicks(selling, QStringLiteral("250.5"));
    QTest::mouseClick(field<QPushButton>(screen, "productTaxRate_15"), Qt::LeftButton);
    EXPECT_EQ(field(screen, "productTaxCustom")->text(), QStringLiteral("15"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return layoutFaults(*root).isEmpty(); }, 3000));
    saveCheckedPicture(*root, QStringLiteral("product-edit-1280.png"));
    QTest::mouseClick(field<QPushButton>(screen, "productSave"), Qt::LeftButton);
    // An edit goes back to exactly the given target, with no code added to it as a new product's
    // save would do.
    ASSERT_TRUE(QTest::qWaitFor([this] { return location() == u"/products?status=low"; }, 5000));
    const JsonObject body = lastBody("PUT", "/products/p1");
    // The stock is left out altogether. If it were sent, the save would write back the 12.5 that
    // was loaded with the form, whatever had been sold since.
    EXPECT_FALSE(body.contains(QLatin1String("stock")));
    EXPECT_EQ(body.value(QLatin1String("sellingPrice")), JsonValue(250.5));
    EXPECT_EQ(body.value(QLatin1String("taxRate")), JsonValue(15.0));
    EXPECT_EQ(body.value(QLatin1String("barcode")), JsonValue("8901234567817"));
}

TEST_F(ProductFormScreensTest, OnAPhoneTheSaveButtonAloneSpansTheForm)
{
    startAsTaxedOwner();
    // Built on its own, outside the main window, so that window's least size cannot stand in the
    // way of the narrow widths.
    ProductNewScreen screen(context(), app().router(), {});
    screen.show();
    // The last two widths pin the change to between 639 and 640. Wide and narrow take turns, so
    // the form has to switch over at each step.
    for (const auto &size : {std::pair{400, true}, std::pair{1280, false}, std::pair{639, true},
                             std::pair{640, false}}) {
        const int width = size.first;
        const bool narrow = size.second;
        SCOPED_TRACE(width);
        screen.resize(width, 800);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.width() == width; }, 3000));
        waitForSettledLayout(screen);
        auto *form = screen.findChild<ProductForm *>();
        ASSERT_TRUE(form);
        auto *save = field<QPushButton>(form, "productSave");
        EXPECT_EQ(field<QPushButton>(form, "productCancel")->isVisible(), !narrow);
        // Compares two truths, so it also fails if the button spans the form at a wide size. The 2
        // pixels allow for rounding in the layout.
        EXPECT_EQ(save->width() >= form->width() - 2, narrow) << save->width();
    }
}

TEST_F(ProductFormScreensTest, TheUnitSheetFindsUnitsByCodeOrNameAndGivesThePickToTheForm)
{
    startAsTaxedOwner();
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    ASSERT_TRUE(screen);
    QTest::mouseClick(field<QPushButton>(screen, "unitMore"), Qt::LeftButton);
    UnitPickerSheet *sheet = nullptr;
    // The assignment inside the condition keeps the sheet found by the last pass for the rest of
    // the test.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (sheet = root->findChild<UnitPickerSheet *>()) != nullptr; }, 3000));
    auto *input = sheet->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    ASSERT_TRUE(input);
    for (const auto &size : {std::pair{1280, 720}, std::pair{400, 800}}) {
        const int width = size.first;
        const int height = size.second;
        root->resize(width, height);
        // The window may not take a size below its least one.
        (void)QTest::qWaitFor([&] { return root->size() == QSize(width, height); }, 1000);
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("unit-picker-sheet-%1.png").arg(width));
        // A bottom sheet at every width: the window's width, standing on its bottom edge, at
        // most 78 % of its height.
        auto *modal = root->findChild<ModalSheet *>();
        ASSERT_TRUE(modal);
        EXPECT_FALSE(modal->isDialog()) << width;
        const QRect panel = modal->panel()->geometry();
        EXPECT_EQ(panel.width(), root->width()) << width;
        // QRect::bottom() is the last row inside the panel, so a panel standing on the edge of a
        // 720 high window ends at 719.
        EXPECT_EQ(panel.bottom(), modal->height() - 1) << width;
        EXPECT_LE(panel.height(), int(root->height() * 0.78)) << width;
        // A family's first row of tiles spans its grid: tiles of at most 96, 6 apart.
        auto *first = sheet->findChild<QWidget *>(QStringLiteral("unitTile_pcs"));
        ASSERT_TRUE(first);
        QWidget *grid = first->parentWidget();
        int spanned = 0;
        int tiles = 0;
        // Only direct children count, as the parts inside a tile are widgets too. Those at y 0
        // make up the first row.
        for (QWidget *tile : grid->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (tile->y() != 0)
                continue;
            EXPECT_LE(tile->width(), 96);
            spanned += tile->width();
            ++tiles;
        }
        // A row of n tiles has n - 1 gaps, so three tiles of 96 would span 288 + 12 = 300. The sum
        // has to match exactly, without a rest at the end of the row.
        EXPECT_EQ(spanned + (tiles - 1) * 6, grid->contentsRect().width()) << width;
    }
    auto *titleIcon = sheet->findChild<QWidget *>(QStringLiteral("pickerSheetTitleIcon"));
    ASSERT_TRUE(titleIcon);
    EXPECT_TRUE(titleIcon->isVisible()) << "the heading carries its icon";
    // The chosen unit's tile is filled with its family's accent; the others are white.
    auto *pieces = sheet->findChild<QWidget *>(QStringLiteral("unitTile_pcs"));
    auto *kilos = sheet->findChild<QWidget *>(QStringLiteral("unitTile_kg"));
    ASSERT_TRUE(pieces && kilos);
    EXPECT_LE(pieces->width(), 96);
    EXPECT_EQ(pieces->height(), 48);
    // Row 24 is half of the height of 48, and 4 pixels in is clear of the label. Pieces are the
    // chosen unit because a new form starts with them.
    EXPECT_EQ(pieces->grab().toImage().pixelColor(4, 24), QColor(AppColors::textSoft));
    EXPECT_EQ(kilos->grab().toImage().pixelColor(4, 24), QColor(AppColors::surface));
    EXPECT_TRUE(sheet->findChild<QWidget *>(QStringLiteral("unitFamily_weight")));
    // A null name means that nothing is expected in that column. The second case needs the search
    // to trim spaces and ignore case; the third matches no unit and has to bring up the empty
    // notice.
    const struct
    {
        const char *typed;
        const char *shown;
        const char *hidden;
    } cases[] = {
        {"", "unitTile_kg", nullptr},
        {"  DOZ ", "unitTile_dozen", "unitTile_kg"},
        {"zzz", nullptr, "unitTile_pcs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        input->setText(QString::fromLatin1(c.typed));
        // setText() does not emit textEdited, so the signal is sent by hand to set off the search
        // as typing would.
        Q_EMIT input->textEdited(input->text());
        // Looks the tile up on each call, since a search changes which tiles exist and a kept
        // pointer could outlive its tile.
        const auto row = [&](const char *name) {
            return sheet->findChild<QWidget *>(QString::fromLatin1(name));
        };
        (void)QTest::qWaitFor(
            [&] {
                // Done when the expected tile is there, the unwanted one is gone, and the empty
                // notice shows exactly if no tile is expected. The result of the wait is dropped
                // on purpose, as the checks below tell which part failed.
                return (!c.shown || row(c.shown)) && (!c.hidden || !row(c.hidden)) &&
                       (sheet->findChild<QWidget *>(QStringLiteral("pickerSheetEmpty")) !=
                        nullptr) == (c.shown == nullptr);
            },
            3000);
        if (c.shown) {
            EXPECT_TRUE(row(c.shown));
        }
        if (c.hidden) {
            EXPECT_FALSE(row(c.hidden));
        }
        EXPECT_EQ(sheet->findChild<QWidget *>(QStringLiteral("pickerSheetEmpty")) != nullptr,
                  c.shown == nullptr);
    }
    input->setText(QStringLiteral("doz"));
    Q_EMIT input->textEdited(input->text());
    // The last search left the list empty, so the tile has to come back before it can be clicked.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sheet->findChild<QWidget *>(QStringLiteral("unitTile_dozen")) != nullptr; },
        3000));
    QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("unitTile_dozen")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Searched for on each pass, because the form may add a chip for the unit only after
            // the pick has reached it.
            auto *chip = field<QPushButton>(screen, "unit_dozen");
            return chip && chip->isChecked();
        },
        3000));
}

TEST_F(ProductFormScreensTest, SectionsCarryTheirSubtitlesHintsAndTheShopsTaxName)
{
    startAsTaxedOwner();
    const Translator &t = *context().translator;
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    ASSERT_TRUE(screen);
    QStringList subtitles;
    // The labels share one object name and are found in the order of the widget tree, so the
    // comparison also fixes the order of the sections.
    for (const QLabel *label :
         screen->findChildren<QLabel *>(QStringLiteral("productSectionSubtitle")))
        subtitles << label->text();
    EXPECT_EQ(subtitles, (QStringList{t.tr(QStringLiteral("product.barcodesHint")),
                                      t.tr(QStringLiteral("product.sectionBasicsSubtitle")),
                                      t.tr(QStringLiteral("product.sectionPricingSubtitle")),
                                      t.tr(QStringLiteral("product.sectionStockSubtitle")),
                                      t.tr(QStringLiteral("product.sectionTaxSubtitle"))}));
    QStringList texts;
    for (const QLabel *label : screen->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("VAT"))) << "the tax card is named by the shop";
    // The heading is upper-cased after the shop's tax name has been filled in, so the expected
    // text is built in that order too.
    EXPECT_TRUE(texts.contains(t.trParams(QStringLiteral("product.taxRate"),
                                          {{QStringLiteral("label"), QStringLiteral("VAT")}})
                                   .toUpper()));
    auto *loose = field<QLabel>(screen, "productLooseHint");
    // A new form starts with pieces, so the hint has to be hidden until a divisible unit is
    // chosen.
    EXPECT_FALSE(loose->isVisible()) << "pieces are not loose goods";
    QTest::mouseClick(field<QPushButton>(screen, "unit_kg"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loose->isVisible(); }, 3000));
    EXPECT_EQ(loose->text(),
              t.trParams(QStringLiteral("product.looseHint.weight"),
                         {{QStringLiteral("amount"), QStringLiteral("1.25")},
                          {QStringLiteral("unit"), t.tr(QStringLiteral("unit.kg"))}}))
        << loose->text().toStdString();
    saveCheckedPicture(*root, QStringLiteral("product-new-loose-1280.png"));
    // The row is one switch: a tap on its text turns it off and on again.
    auto *looseSwitch = field<QAbstractButton>(screen, "productLoose");
    EXPECT_TRUE(looseSwitch->isChecked()) << "a divisible unit makes a loose good";
    // The click goes to the hint label and not to the switch, so the row has to pass it on.
    QTest::mouseClick(loose, Qt::LeftButton);
    EXPECT_FALSE(looseSwitch->isChecked());
    waitForSettledLayout(*root);
    saveCheckedPicture(*field<QWidget>(screen, "productLooseRow")->parentWidget(),
                       QStringLiteral("product-new-loose-off-1280.png"));
    QTest::mouseClick(loose, Qt::LeftButton);
    EXPECT_TRUE(looseSwitch->isChecked());
}

TEST_F(ProductFormScreensTest, TheFormOnAPhoneAndInArabic)
{
    startAsTaxedOwner();
    // An assertion inside the lambda leaves only the lambda, so a form that never appears is
    // recorded and the test carries on with the next picture.
    const auto picture = [this](QWidget &screen, const char *file) {
        screen.resize(400, 800);
        screen.show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const ProductForm *form = screen.findChild<ProductForm *>();
                return form && form->isVisible();
            },
            5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return layoutFaults(screen).isEmpty(); }, 3000));
        saveCheckedPicture(screen, QString::fromLatin1(file));
    };
    ProductNewScreen phone(context(), app().router(), {});
    picture(phone, "product-new-400.png");
    context().translator->setLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    // Built after the language change, so it comes up in Arabic from the start. It loads its
    // product first, which the wait for a visible form in the helper allows for.
    ProductEditScreen arabic(context(), app().router(), QStringLiteral("p1"));
    picture(arabic, "product-edit-ar-400.png");
    // The same screen is widened, so this also checks that a form laid out for a phone finds its
    // way to the wide layout.
    arabic.resize(1280, 720);
    EXPECT_TRUE(QTest::qWaitFor([&] { return layoutFaults(arabic).isEmpty(); }, 3000));
    saveCheckedPicture(arabic, QStringLiteral("product-edit-ar-1280.png"));
}

TEST_F(ProductFormScreensTest, UnitChipsWrapAndTheSheetReadsRightToLeftInArabic)
{
    startAsTaxedOwner();
    // Set before the screen is opened, so the chips and the sheet are built right to left from the
    // start.
    context().translator->setLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    root->resize(400, 800);
    auto *screen = openAt<ProductNewScreen>(QStringLiteral("/products/new"));
    auto *picker = field<QWidget>(screen, "unitPicker");
    ASSERT_TRUE(picker);
    auto *scroll = screen->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    scroll->ensureWidgetVisible(picker);
    waitForSettledLayout(*root);
    // The button for more units standing lower than the chip for pieces shows that there is more
    // than one row at 400 pixels.
    EXPECT_GT(field<QWidget>(screen, "unitMore")->y(), field<QWidget>(screen, "unit_pcs")->y())
        << "the chips wrap onto further lines";
    saveCheckedPicture(*root, QStringLiteral("product-new-units-ar-400.png"));
    QTest::mouseClick(field<QPushButton>(screen, "unitMore"), Qt::LeftButton);
    UnitPickerSheet *sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (sheet = root->findChild<UnitPickerSheet *>()) != nullptr; }, 3000));
    // The sheet stays open between the sizes, so the second picture shows the narrow sheet laid
    // out again for the wide window.
    for (const auto &size : {std::pair{400, 800}, std::pair{1280, 720}}) {
        const int width = size.first;
        const int height = size.second;
        root->resize(width, height);
        (void)QTest::qWaitFor([&] { return root->size() == QSize(width, height); }, 1000);
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("unit-picker-sheet-ar-%1.png").arg(width));
    }
}

} // namespace
