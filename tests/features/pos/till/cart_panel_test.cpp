#include "support/shown_widgets.h"
#include "support/till_fixture.h"

#include "core/shop/money_format.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/toast_stack.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/utils/cart_entry.h"
#include "features/pos/widgets/cart_discount_block.h"
#include "features/pos/widgets/cart_line_row.h"
#include "features/pos/widgets/cart_panel.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "support/error_log_capture.h"
#include "support/session_fixture.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class CartPanelTest : public TillTest
{
protected:
    // The line ids in the order the column shows them.
    QStringList linesShown()
    {
        const auto *lines = till()->findChild<QWidget *>(QStringLiteral("posCartLines"));
        QStringList ids;
        for (int i = 0; i < lines->layout()->count(); ++i) {
            if (const QWidget *line = lines->layout()->itemAt(i)->widget())
                ids.append(line->objectName().mid(QStringLiteral("posCartLine_").size()));
        }
        return ids;
    }

    bool isMarked(const QString &lineId)
    {
        return till()
            ->findChild<QWidget *>(QStringLiteral("posCartLine_") + lineId)
            ->property("selected")
            .toBool();
    }

    void add(const char *productId, double price = 5, double quantity = 1, double taxRate = 0)
    {
        CartProductInput product;
        product.productId = QString::fromUtf8(productId);
        product.productName = product.productId;
        product.unitPrice = price;
        product.quantity = quantity;
        product.taxRate = taxRate;
        // The catalogue's stock: a catalogue pass arriving later changes nothing on the line.
        for (const Product &each : std::as_const(catalog)) {
            if (each.id == product.productId)
                product.stock = each.stock;
        }
        till()->cart().addItem(product);
    }

    template <typename T>
    T *inLine(const char *lineId, const char *name)
    {
        QWidget *line = till()->findChild<QWidget *>(QStringLiteral("posCartLine_") +
                                                     QString::fromLatin1(lineId));
        return line ? line->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    template <typename T>
    T *part(const char *name)
    {
        return till()->findChild<T *>(QString::fromLatin1(name));
    }

    QString lastToast()
    {
        ToastStack *stack = AppToast::stack();
        if (!stack)
            return {};
        QString text;
        for (QLabel *label : stack->findChildren<QLabel *>(QStringLiteral("toastMessage")))
            text = label->text();
        return text;
    }

    // Types into the line's quantity field as a person does: a tap on the quantity, the keys,
    // then Enter when asked.
    void typeQuantity(const char *lineId, const char *text, bool enter = true)
    {
        QTest::mouseClick(inLine<QLabel>(lineId, "posLineQuantity"), Qt::LeftButton);
        auto *field = inLine<QLineEdit>(lineId, "posLineQuantityField");
        ASSERT_TRUE(field && field->isVisible());
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(text));
        if (enter)
            QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    void typeDiscount(const QString &text)
    {
        auto *field = part<QLineEdit>("posDiscountField");
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QCoreApplication::processEvents();
    }

    void signInAs(Role role)
    {
        UserInfo who = user(QStringLiteral("u-2"));
        who.role = role;
        who.setRoles({role});
        saveSession(who, {store(QStringLiteral("s1"))});
    }
};

TEST_F(CartPanelTest, LinesFollowTheCartsOrderAndOnlyTheSelectedOneIsMarked)
{
    openTill();
    CartProvider &cart = till()->cart();
    for (const char *id : {"p1", "p2", "p3"})
        add(id);
    EXPECT_EQ(linesShown(), cart.lineIds());

    const QStringList first = cart.lineIds();
    cart.removeItem(first.at(1));
    add("p4");
    EXPECT_EQ(linesShown(), cart.lineIds()) << "a removed line goes, a new one joins in place";

    till()->keyboard().enterCart(first.at(2));
    for (const QString &lineId : cart.lineIds())
        EXPECT_EQ(isMarked(lineId), lineId == first.at(2)) << lineId.toStdString();
    till()->keyboard().enterCart(first.at(0));
    EXPECT_TRUE(isMarked(first.at(0)));
    EXPECT_FALSE(isMarked(first.at(2))) << "the mark moves with the selection";
}

} // namespace

namespace {

TEST(CartEntry, TypedQuantitiesKeepTheirLeadingValidPartToThreeDecimals)
{
    const struct
    {
        const char *typed;
        const char *kept;
        std::optional<double> committed;
    } cases[] = {
        {"1.23456", "1.234", 1.234}, {"12a5", "12", 12},       {"0.125", "0.125", 0.125},
        {"2..5", "2.", 2},           {"0", "0", std::nullopt}, {"", "", std::nullopt},
        {".", ".", std::nullopt},    {"-3", "", std::nullopt}, {"0.0004", "0.000", std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.typed);
        EXPECT_EQ(leadingQuantity(QString::fromLatin1(each.typed)), QString::fromLatin1(each.kept));
        EXPECT_EQ(typedQuantity(QString::fromLatin1(each.typed)), each.committed);
    }
}

TEST(CartEntry, QuantitiesAreWrittenWithUpToThreeDecimals)
{
    FormatContext format;
    format.setActiveCurrency(QStringLiteral("INR"));
    EXPECT_EQ(formatQuantity(0.125, format), QStringLiteral("0.125"));
    EXPECT_EQ(formatQuantity(2.5, format), QStringLiteral("2.5"));
    EXPECT_EQ(formatQuantity(10000, format), QStringLiteral("10,000"));
    format.language = QStringLiteral("bn");
    EXPECT_EQ(formatQuantity(1.25, format), QStringLiteral("\u09e7.\u09e8\u09eb"));
}

TEST(CartEntry, TheStoredLimitReplacesTheRolesOnlyWhenItCanBeRead)
{
    const struct
    {
        const char *answer;
        std::optional<int> limit;
    } cases[] = {
        {R"({"myLimitPercent": 25})", 25},
        {R"({"myLimitPercent": 0})", 0},
        {R"({"myLimitPercent": 150})", 100},
        {R"({"myLimitPercent": 12.6})", 13},
        {R"({})", std::nullopt},
        {R"({"myLimitPercent": "20"})", std::nullopt},
        {R"({"myLimitPercent": null})", std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.answer);
        EXPECT_EQ(readDiscountLimit(parseJson(each.answer).toMap()), each.limit);
    }
}

TEST_F(CartPanelTest, QuantityEditsByTypingAndStepsKeepTheLineCapAndNeverWriteZero)
{
    openTill();
    const struct
    {
        const char *name;
        double start;
        std::function<void()> edit;
        double expected;
        bool capToast;
    } cases[] = {
        {"typed decimals are cut to three", 1, [this] { typeQuantity("p1", "1.23456"); }, 1.234,
         false},
        {"typed above the cap", 1, [this] { typeQuantity("p1", "12000"); }, 1, true},
        {"typed zero keeps the line", 3, [this] { typeQuantity("p1", "0"); }, 3, false},
        {"typed nothing", 3, [this] { typeQuantity("p1", ""); }, 3, false},
        {"typed a lone point", 3, [this] { typeQuantity("p1", "."); }, 3, false},
        {"focus leaving commits", 3,
         [this] {
             typeQuantity("p1", "7", false);
             till()->searchField()->setFocus();
         },
         7, false},
        {"plus up to the cap", 9999,
         [this] { QTest::mouseClick(inLine<QToolButton>("p1", "posLinePlus"), Qt::LeftButton); },
         10000, false},
        {"plus past the cap", 10000,
         [this] { QTest::mouseClick(inLine<QToolButton>("p1", "posLinePlus"), Qt::LeftButton); },
         10000, true},
        {"minus at one removes", 1,
         [this] { QTest::mouseClick(inLine<QToolButton>("p1", "posLineMinus"), Qt::LeftButton); },
         0, false},
        {"remove", 4,
         [this] { QTest::mouseClick(inLine<QToolButton>("p1", "posLineRemove"), Qt::LeftButton); },
         0, false},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        cart().resetAllCarts();
        add("p1", 40, each.start);
        QCoreApplication::processEvents();
        if (ToastStack *stack = AppToast::stack())
            qDeleteAll(stack->findChildren<QLabel *>(QStringLiteral("toastMessage")));
        QSignalSpy changes(&cart(), &CartProvider::changed);
        each.edit();
        QCoreApplication::processEvents();
        EXPECT_EQ(quantityOf("p1"), each.expected);
        EXPECT_EQ(lastToast().contains(QStringLiteral("10,000")), each.capToast)
            << lastToast().toStdString();
        EXPECT_LE(changes.size(), 1) << "one edit commits once";
    }
}

TEST_F(CartPanelTest, LooseGoodsGoToTheNumpadAndShowThreeDecimals)
{
    PosScreen &screen = openTill();
    CartProductInput lentils;
    lentils.productId = QStringLiteral("p3");
    lentils.productName = QStringLiteral("Red Lentils");
    lentils.unitPrice = 120;
    lentils.quantity = 0.125;
    lentils.unit = QStringLiteral("kg");
    lentils.isLooseGood = true;
    cart().addItem(lentils);
    QCoreApplication::processEvents();
    EXPECT_EQ(inLine<QLabel>("p3", "posLineQuantity")->text(), QStringLiteral("0.125"));
    EXPECT_TRUE(inLine<QLabel>("p3", "posLineDetail")->text().contains(QStringLiteral("0.125")));
    QTest::mouseClick(inLine<QLabel>("p3", "posLineQuantity"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.isNumpadOpen(); }, 2000));
    EXPECT_FALSE(inLine<QLineEdit>("p3", "posLineQuantityField")->isVisible());
}

TEST_F(CartPanelTest, OverstockIsNoticedInEveryLineFormWithTheFixOnlyForThoseWhoMay)
{
    openTill();
    CartItem line;
    line.lineId = QStringLiteral("p4");
    line.productId = line.lineId;
    line.productName = QStringLiteral("Soybean Oil");
    line.unitPrice = 189;
    line.quantity = 5;
    line.stock = 3;
    line.unit = QStringLiteral("pcs");
    std::optional<QString> fixed;
    CartLineActions mayFix;
    mayFix.fixStock = [&fixed](const QString &productId) { fixed = productId; };
    const CartLineActions mayNot;
    const struct
    {
        CartLineForm form;
        bool fixable;
    } cases[] = {{CartLineForm::compact, true}, {CartLineForm::wide, false},
                 {CartLineForm::ticket, true},  {CartLineForm::ticket, false},
                 {CartLineForm::invoice, true}, {CartLineForm::invoiceWide, true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(int(each.form) * 10 + each.fixable);
        fixed.reset();
        CartLineRow row(line, each.form, each.fixable ? mayFix : mayNot, *context().translator,
                        *context().format, context().thumbnails);
        row.show();
        auto *notice = row.findChild<QWidget *>(QStringLiteral("posLineOverstock"));
        auto *message = row.findChild<QLabel *>(QStringLiteral("posLineOverstockText"));
        auto *link = row.findChild<QPushButton *>(QStringLiteral("posLineFixStock"));
        ASSERT_TRUE(notice && message && link);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(message->text().contains(u'2')) << message->text().toStdString();
        EXPECT_EQ(notice->toolTip(), message->text()) << "the whole message on hover";
        EXPECT_EQ(link->isVisible(), each.fixable);
        const bool ticket = each.form == CartLineForm::ticket;
        EXPECT_EQ(message->isVisible(), !(ticket && each.fixable))
            << "a ticket has room for the link or the message";
        EXPECT_EQ(row.findChild<QWidget *>(QStringLiteral("posLineDetail"))->isVisible(), !ticket)
            << "on a ticket the notice takes the price line's place";
        if (each.fixable) {
            QTest::mouseClick(link, Qt::LeftButton);
            EXPECT_EQ(fixed, QStringLiteral("p4"));
        }
    }
}

TEST_F(CartPanelTest, ClearClosesTheActiveCartOrEmptiesTheOnlyOne)
{
    openTill();
    add("p1");
    cart().newCart();
    add("p2");
    const QString first = cart().cartOrder().at(0);
    QTest::mouseClick(part<QPushButton>("posClearCart"), Qt::LeftButton);
    EXPECT_EQ(cart().cartCount(), 1);
    EXPECT_EQ(cart().activeCartId(), first);
    ASSERT_TRUE(part<QPushButton>("posClearCart")->isVisible());
    QTest::mouseClick(part<QPushButton>("posClearCart"), Qt::LeftButton);
    EXPECT_TRUE(cart().isEmpty());
    EXPECT_TRUE(part<QWidget>("posCartEmpty")->isVisible());
    EXPECT_FALSE(part<QWidget>("posPay")->isVisible());
}

TEST_F(CartPanelTest, DiscountLimitKeepsTheRolesDefaultUnlessTheUserHasAReadableOne)
{
    const struct
    {
        const char *name;
        Role role;
        std::optional<QByteArray> answer;
        int limit;
    } cases[] = {
        {"owner", Role::owner, QByteArray(R"({"myLimitPercent": 100})"), 100},
        {"cashier without an answer", Role::cashier, std::nullopt, 10},
        {"cashier with an unreadable answer", Role::cashier, QByteArray("{}"), 10},
        {"cashier with an own limit", Role::cashier, QByteArray(R"({"myLimitPercent": 25})"), 25},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        signInAs(each.role);
        if (each.answer)
            backend.on("GET", "/users/me/discount-limit", fake::FakeResponse::json(*each.answer));
        else
            backend.on("GET", "/users/me/discount-limit",
                       fake::FakeResponse::error(500, QStringLiteral("X"), QStringLiteral("down")));
        const int asked = hits("GET", "/users/me/discount-limit");
        const ErrorLogCapture log;
        openTill();
        auto *panel = part<CartPanel>("posCartPanel");
        // The answer is in by the time a request sent after the question is answered.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return hits("GET", "/users/me/discount-limit") > asked; }, 5000));
        sendMarkerRequest(*context().api);
        EXPECT_EQ(panel->discountLimit(), each.limit);
        // A failed request is logged; an answer without a limit is no failure.
        const qsizetype logged = each.answer ? 0 : 1;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return log.lines().filter(u"DiscountLimit.load").size() == logged; }, 3000));
        root.reset();
    }
}

TEST_F(CartPanelTest, TheDiscountFieldTellsWhatTheCartCarries)
{
    signInAs(Role::cashier);
    openTill();
    add("p1", 40, 5); // subtotal 200, cap 20 at the cashier's 10 %
    auto *field = part<QLineEdit>("posDiscountField");
    auto *notice = part<QLabel>("posDiscountNotice");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 2000));

    typeDiscount(QStringLiteral("20"));
    EXPECT_EQ(cart().discount(), 20);
    EXPECT_FALSE(field->property("exceeds").toBool());
    typeDiscount(QStringLiteral("20.01"));
    EXPECT_TRUE(field->property("exceeds").toBool());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("10")));

    part<CartDiscountBlock>("posDiscountBlock")->toggleMode();
    typeDiscount(QStringLiteral("10"));
    EXPECT_EQ(cart().discount(), 20);
    add("p2", 50); // subtotal 250: ten percent follows the goods
    EXPECT_EQ(cart().discount(), 25);
    EXPECT_EQ(field->text(), QStringLiteral("10"));

    cart().newCart();
    EXPECT_TRUE(field->text().isEmpty()) << "a new cart carries no discount";
    cart().switchCart(cart().cartOrder().at(0));
    EXPECT_EQ(part<CartDiscountBlock>("posDiscountBlock")->mode(), DiscountMode::flat);
    EXPECT_EQ(field->text(), QStringLiteral("25")) << "back on the first cart: its amount";

    cart().setDiscount(0);
    EXPECT_TRUE(field->text().isEmpty());
    cart().resetAllCarts();
    typeDiscount(QStringLiteral("5"));
    EXPECT_EQ(cart().discount(), 0);
    EXPECT_TRUE(field->text().isEmpty()) << "nothing to discount leaves no number";
}

// The flat-amount side of the discount's toggle shows the shop's own currency, on the desktop
// cart and on the phone's cart sheet alike; the percent side its sign.
TEST_F(CartPanelTest, TheDiscountToggleShowsTheShopsCurrency)
{
    UserInfo owner = user(QStringLiteral("u-1"));
    owner.organizationCurrency = QStringLiteral("BDT");
    owner.organizationCountry = QStringLiteral("BD");
    saveSession(owner, {store(QStringLiteral("s1"))});
    openTill();
    add("p1", 40);
    auto *toggle = part<QToolButton>("posDiscountMode");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(), QStringLiteral("৳"));
    EXPECT_TRUE(toggle->icon().isNull());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(part<CartDiscountBlock>("posDiscountBlock")->mode(), DiscountMode::percent);
    EXPECT_TRUE(toggle->text().isEmpty());
    EXPECT_FALSE(toggle->icon().isNull());
    saveShot(QStringLiteral("discount-percent-1280"));

    resize(400, 800);
    QAbstractButton *floating = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (floating = shownChild<QAbstractButton>(
                        *root, QStringLiteral("posFloatingCart"))) != nullptr;
        },
        3000));
    QTest::mouseClick(floating, Qt::LeftButton);
    QToolButton *sheetToggle = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (sheetToggle = shownChild<QToolButton>(
                        *root, QStringLiteral("posDiscountMode"))) != nullptr;
        },
        3000));
    EXPECT_EQ(sheetToggle->text(), QStringLiteral("৳"));
    saveShot(QStringLiteral("sheet-400x800-en"));
}

// In a window of 1280 by 720 the cart's money stands whole under its lines: a cashier's discount
// limit, the discount and the tax included under the total need no scrolling.
TEST_F(CartPanelTest, TheTotalsStandWholeAt1280By720)
{
    signInAs(Role::cashier);
    openTill();
    resize(1280, 720);
    add("p1", 100, 1, 5);
    add("p2", 40, 2, 5);
    cart().setTaxMode(TaxMode::inclusive);
    typeDiscount(QStringLiteral("5"));
    auto *notice = part<QLabel>("posDiscountNotice");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 2000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto *scroll = part<QScrollArea>("posCartSummaryScroll");
    ASSERT_TRUE(scroll);
    const QWidget *included = part<QWidget>("posTaxIncluded");
    ASSERT_TRUE(included->isVisible());
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0)
        << "the summary scrolls: " << scroll->height() << " of "
        << scroll->widget()->sizeHint().height();
    const QRect shown(included->mapTo(scroll->viewport(), QPoint(0, 0)), included->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "the tax included shows";
    saveShot(QStringLiteral("totals-1280x720-en"));
}

TEST_F(CartPanelTest, TaxLinesFollowTheTaxMode)
{
    openTill();
    add("p1", 100, 1, 5);
    const struct
    {
        TaxMode mode;
        bool row;
        bool note;
    } cases[] = {{TaxMode::none, false, false},
                 {TaxMode::exclusive, true, false},
                 {TaxMode::inclusive, false, true}};
    auto *summary = part<QWidget>("posCartSummary");
    for (const auto &each : cases) {
        SCOPED_TRACE(int(each.mode));
        cart().setTaxMode(each.mode);
        QCoreApplication::processEvents();
        EXPECT_EQ(part<QWidget>("posTaxRow")->isVisibleTo(summary), each.row);
        EXPECT_EQ(part<QWidget>("posTaxIncluded")->isVisibleTo(summary), each.note);
        EXPECT_EQ(part<QLabel>("posCartTotal")->text(),
                  formatTotal(cart().total(), *context().format));
    }
    cart().setTaxMode(TaxMode::exclusive);
    cart().updateQuantity(QStringLiteral("p1"), 0);
    add("p2", 100, 1, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(part<QWidget>("posTaxRow")->isVisibleTo(summary)) << "no tax, no line";
}

} // namespace

namespace {

TEST_F(CartPanelTest, ANewLanguageRewritesTheCartAndKeepsItsState)
{
    openTill();
    add("p1", 40, 2);
    cart().setDiscount(5);
    context().translator->setLanguage(QStringLiteral("ar"));
    const QString subtotal = context().translator->tr(QStringLiteral("pos.subtotal"));
    const auto rewritten = [&] {
        for (const QLabel *label : part<QWidget>("posCartSummary")->findChildren<QLabel *>()) {
            if (label->text() == subtotal)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(rewritten, 5000)) << subtotal.toStdString();
    EXPECT_EQ(part<QLineEdit>("posDiscountField")->text(), QStringLiteral("5"));
    EXPECT_NE(inLine<QLabel>("p1", "posLineQuantity"), nullptr);
    context().translator->setLanguage(QStringLiteral("en"));
}

} // namespace
