/*
 * Drives the till's cart panel the way a cashier does, with clicks and key presses, and checks
 * both the cart and what the widgets then show. The fixture's helpers find widgets by object name,
 * fill the cart through its provider and type into the quantity and discount fields. A test opens
 * the till first, then adds lines, acts and compares; where the signed-in role or currency
 * matters, the session is saved before the till opens. Other tests need no cart at all: they call
 * the number helpers directly or build single line rows from a hand-made item. Many are tables of
 * cases, where state left by one case must be cleared before the next.
 */
#include "support/shown_widgets.h"
#include "support/till_fixture.h"

#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/toast_stack.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/utils/cart_entry.h"
#include "features/pos/widgets/cart_discount_block.h"
#include "features/pos/widgets/cart_line_row.h"
#include "features/pos/widgets/cart_panel.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "support/app_theme_setup.h"
#include "support/error_log_capture.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Helpers that look widgets up anew on each call, so no pointer is kept to a line the panel may
// have replaced. All of them need openTill() to have run, except signInAs, which has to come
// before it.
class CartPanelTest : public TillTest
{
protected:
    // The line ids in the order the column shows them.
    QStringList linesShown()
    {
        const auto *lines = till()->findChild<QWidget *>(QStringLiteral("posCartLines"));
        QStringList ids;
        // Walks the layout rather than the child list, because only the layout tells the order in
        // which the lines stand.
        for (int i = 0; i < lines->layout()->count(); ++i) {
            // Layout items that hold no widget, such as spacers, are skipped. The prefix is cut
            // from the name, so posCartLine_p1 yields p1.
            if (const QWidget *line = lines->layout()->itemAt(i)->widget())
                ids.append(line->objectName().mid(QStringLiteral("posCartLine_").size()));
        }
        return ids;
    }

    // Reads the dynamic property "selected" from the line's widget. The line must exist, as the
    // lookup is used without a null check.
    bool isMarked(const QString &lineId)
    {
        return till()
            ->findChild<QWidget *>(QStringLiteral("posCartLine_") + lineId)
            ->property("selected")
            .toBool();
    }

    // Puts a product into the cart through the provider, with no click on the catalogue. The id
    // serves as the name too, and the tests then use the same id to find the line.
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
            // A product id that the catalogue lacks keeps the default stock of the input.
            if (each.id == product.productId)
                product.stock = each.stock;
        }
        till()->cart().addItem(product);
    }

    // Searches inside one line only, since names such as posLineQuantity occur once per line.
    // Gives null when the line is gone, or when no child has both the name and the type T.
    template <typename T>
    T *inLine(const char *lineId, const char *name)
    {
        QWidget *line = till()->findChild<QWidget *>(QStringLiteral("posCartLine_") +
                                                     QString::fromLatin1(lineId));
        return line ? line->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // For names outside the lines: takes the first match in the whole till, or null when there is
    // none.
    template <typename T>
    T *part(const char *name)
    {
        return till()->findChild<T *>(QString::fromLatin1(name));
    }

    // Text of the last toast label found, or an empty string when there is no stack or no toast. A
    // toast from an earlier step still counts, so a caller that wants a fresh answer must delete
    // the old labels first.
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
        // A failed assertion leaves only this helper, not the test that called it; it keeps the
        // lines below from using a null field.
        ASSERT_TRUE(field && field->isVisible());
        // Selecting everything and pressing Backspace empties the field first, so an empty text
        // stands for a user who wiped the quantity and typed nothing.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(text));
        // Without Enter the field stays open with its text uncommitted, which is what the case
        // about focus leaving needs.
        if (enter)
            QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Replaces the field's content key by key and never presses Enter: the tests expect the
    // discount to follow the typing itself.
    void typeDiscount(const QString &text)
    {
        auto *field = part<QLineEdit>("posDiscountField");
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QCoreApplication::processEvents();
    }

    // Saves a session for the user u-2 with the given role, set both as the single role and as the
    // role list. The till has to be opened afterwards to start with it.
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
    // Compared with the cart's own order and not with a fixed list, so the test doesn't care at
    // which end a new line joins. No events are processed in between: the column has to be right
    // as soon as the cart call returns.
    EXPECT_EQ(linesShown(), cart.lineIds());

    // A copy taken before the removal. Its middle id is the one removed, while the ids at 0 and 2
    // survive and are selected further down.
    const QStringList first = cart.lineIds();
    cart.removeItem(first.at(1));
    add("p4");
    EXPECT_EQ(linesShown(), cart.lineIds()) << "a removed line goes, a new one joins in place";

    till()->keyboard().enterCart(first.at(2));
    // Goes through every line, so a second line marked by mistake fails as well as a missing mark.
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
        // Empty means there is nothing to commit. That covers zero, a lone point and a negative,
        // and also 0.0004, which is cut to 0.000 and so becomes zero.
        std::optional<double> committed;
    } cases[] = {
        {"1.23456", "1.234", 1.234}, {"12a5", "12", 12},         {"0.125", "0.125", 0.125},
        {"2..5", "2.", 2},           {"0", "0", std::nullopt},   {"", "", std::nullopt},
        {".", ".", std::nullopt},    {"-3", "-3", std::nullopt}, {"0.0004", "0.000", std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.typed);
        // Digits past the third are cut, not rounded: 1.23456 gives 1.234, where rounding would
        // give 1.235.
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
    // Only the language changes here, and with it the digits: the expected text is 1.25 in Bengali
    // digits with an ordinary point.
    format.language = QStringLiteral("bn");
    EXPECT_EQ(formatQuantity(1.25, format), QStringLiteral("\u09e7.\u09e8\u09eb"));
}

// A whole count is written bare, any other with exactly two decimals, so 2.5 becomes 2.50 and
// 0.125 rounds up to 0.13. Thousands are not grouped: 1500.25 stays as it is.
TEST(CartEntry, TheCloseQuestionCountsWholeItemsOrTwoDecimals)
{
    const struct
    {
        double count;
        const char *text;
    } cases[] = {{3, "3"}, {2.5, "2.50"}, {0.125, "0.13"}, {1500.25, "1500.25"}};
    for (const auto &each : cases)
        EXPECT_EQ(closeCartCount(each.count), QString::fromLatin1(each.text)) << each.count;
}

// Runs each way of changing a quantity against a fresh line. A typed 12000 is refused rather than
// lowered to the cap, so the line keeps its 1 and a toast names 10,000. Plus from 9999 reaches the
// cap silently, and only the next press brings the toast.
TEST_F(CartPanelTest, QuantityEditsByTypingAndStepsKeepTheLineCapAndNeverWriteZero)
{
    openTill();
    const struct
    {
        const char *name;
        double start;
        // A function and not a widget pointer, because the line it acts on is only created when
        // its case starts.
        std::function<void()> edit;
        // Zero is expected where the edit takes the line out of the cart, as with minus at one and
        // with remove.
        double expected;
        bool capToast;
    } cases[] = {
        {"typed decimals are cut to three", 1, [this] { typeQuantity("p1", "1.23456"); }, 1.234,
         false},
        {"typed above the cap", 1, [this] { typeQuantity("p1", "12000"); }, 1, true},
        {"typed zero keeps the line", 3, [this] { typeQuantity("p1", "0"); }, 3, false},
        {"typed nothing", 3, [this] { typeQuantity("p1", ""); }, 3, false},
        {"typed a lone point", 3, [this] { typeQuantity("p1", "."); }, 3, false},
        {"typed a negative keeps the line", 5, [this] { typeQuantity("p1", "-3"); }, 5, false},
        {"focus leaving commits", 3,
         [this] {
             typeQuantity("p1", "7", false);
             // Moving the focus to the search field is the only thing that ends this edit.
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
        // Deletes the toasts of earlier cases at once; otherwise lastToast() would still find an
        // old cap message in a case that expects none.
        if (ToastStack *stack = AppToast::stack())
            qDeleteAll(stack->findChildren<QLabel *>(QStringLiteral("toastMessage")));
        // Created after the line is added, so the changes made by the setup are not counted.
        QSignalSpy changes(&cart(), &CartProvider::changed);
        each.edit();
        QCoreApplication::processEvents();
        EXPECT_EQ(quantityOf("p1"), each.expected);
        EXPECT_EQ(lastToast().contains(QStringLiteral("10,000")), each.capToast)
            << lastToast().toStdString();
        // Enter may also take the focus from the field, and focus leaving commits too, so a single
        // edit could be written twice. No change at all is fine, since refused edits leave the
        // cart alone.
        EXPECT_LE(changes.size(), 1) << "one edit commits once";
    }
}

// While a quantity is typed its box has room for whole figures, not a sliver of them.
TEST_F(CartPanelTest, TheQuantityBeingTypedShowsWholeFigures)
{
    openTill();
    add("p1", 40, 3);
    QCoreApplication::processEvents();
    QTest::mouseClick(inLine<QLabel>("p1", "posLineQuantity"), Qt::LeftButton);
    auto *field = inLine<QLineEdit>("p1", "posLineQuantityField");
    ASSERT_TRUE(field && field->isVisible());
    // The option built below copies the widget's current state, focus included, so the focus has
    // to have arrived before measuring.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    QStyleOptionFrame option;
    option.initFrom(field);
    // initFrom() fills only the general part of the option. The frame width must be set by hand,
    // or the style would work out the text area with a wrong border.
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    // The area the style leaves for the text inside the frame; it has to be at least as high as
    // one line of the field's font.
    const QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    EXPECT_GE(text.height(), field->fontMetrics().height()) << text.height();
}

TEST_F(CartPanelTest, LooseGoodsGoToTheNumpadAndTheirTextShowsThreeDecimals)
{
    PosScreen &screen = openTill();
    CartProductInput lentils;
    lentils.productId = QStringLiteral("p3");
    lentils.productName = QStringLiteral("Red Lentils");
    lentils.unitPrice = 120;
    // Three decimals tell the two places apart: the box rounds to 0.13 while the detail text keeps
    // 0.125.
    lentils.quantity = 0.125;
    lentils.unit = QStringLiteral("kg");
    lentils.isLooseGood = true;
    cart().addItem(lentils);
    QCoreApplication::processEvents();
    EXPECT_EQ(inLine<QLabel>("p3", "posLineQuantity")->text(), QStringLiteral("0.13"))
        << "the box writes at most two decimals";
    EXPECT_TRUE(inLine<QLabel>("p3", "posLineDetail")->text().contains(QStringLiteral("0.125")));
    QTest::mouseClick(inLine<QLabel>("p3", "posLineQuantity"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.isNumpadOpen(); }, 2000));
    // The line still owns a quantity field, but for loose goods a tap must leave it hidden and
    // open the numpad instead.
    EXPECT_FALSE(inLine<QLineEdit>("p3", "posLineQuantityField")->isVisible());
}

// Builds each row directly from an item, without the cart, so that every form can be tried with
// chosen actions.
TEST_F(CartPanelTest, OverstockIsNoticedInEveryLineFormWithTheFixOnlyForThoseWhoMay)
{
    openTill();
    CartItem line;
    line.lineId = QStringLiteral("p4");
    line.productId = line.lineId;
    line.productName = QStringLiteral("Soybean Oil");
    line.unitPrice = 189;
    // Five wanted with three in stock leaves an excess of 2, the digit looked for in the message
    // below.
    line.quantity = 5;
    line.stock = 3;
    line.unit = QStringLiteral("pcs");
    // Holds the product id passed to fixStock, and stays empty as long as the link has not been
    // used.
    std::optional<QString> fixed;
    CartLineActions mayFix;
    mayFix.fixStock = [&fixed](const QString &productId) { fixed = productId; };
    // No action is set here, and that alone tells the row to hide the link.
    const CartLineActions mayNot;
    const struct
    {
        CartLineForm form;
        bool fixable;
    } cases[] = {{CartLineForm::compact, true}, {CartLineForm::wide, false},
                 {CartLineForm::ticket, true},  {CartLineForm::ticket, false},
                 {CartLineForm::invoice, true}, {CartLineForm::invoiceWide, true}};
    for (const auto &each : cases) {
        // Packs both parts of the case into one number: the tens are the form, the last digit is 1
        // when the link is allowed.
        SCOPED_TRACE(int(each.form) * 10 + each.fixable);
        fixed.reset();
        CartLineRow row(line, each.form, each.fixable ? mayFix : mayNot, *context().translator,
                        *context().format, context().thumbnails);
        // The row has no parent, and isVisible() is false for all its children until the row
        // itself is shown.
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
        // Only a ticket with the link hides its message. A ticket without the link and the roomier
        // forms show it.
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

// A line's quantity under its name and its overstock count are written as typed (no grouping, up
// to three decimals); the quantity box and a ticket's count as the shop writes numbers.
TEST_F(CartPanelTest, LineFiguresAreWrittenAsEachPlaceWritesThem)
{
    openTill();
    CartItem line;
    line.lineId = QStringLiteral("p3");
    line.productId = line.lineId;
    line.productName = QStringLiteral("Red Lentils");
    line.unitPrice = 120;
    // Large and with three decimals, so grouping and rounding both show: 1500.125 as typed,
    // 1,500.13 as the shop writes it.
    line.quantity = 1500.125;
    // With no stock the whole quantity is in excess, so the overstock count must show the same
    // figure as the line.
    line.stock = 0;
    line.unit = QStringLiteral("kg");
    line.isLooseGood = true;
    const CartLineActions actions;
    const struct
    {
        CartLineForm form;
        const char *count;
    } cases[] = {{CartLineForm::compact, "1500.125"},
                 {CartLineForm::invoice, "1500.125"},
                 {CartLineForm::ticket, "1,500.13"}};
    for (const auto &each : cases) {
        SCOPED_TRACE(int(each.form));
        CartLineRow row(line, each.form, actions, *context().translator, *context().format,
                        context().thumbnails);
        EXPECT_EQ(row.findChild<QLabel *>(QStringLiteral("posLineQuantity"))->text(),
                  QStringLiteral("1,500.13"));
        const QString count = QString::fromLatin1(each.count);
        EXPECT_TRUE(row.findChild<QLabel *>(QStringLiteral("posLineOverstockText"))
                        ->text()
                        .startsWith(count))
            << row.findChild<QLabel *>(QStringLiteral("posLineOverstockText"))
                   ->text()
                   .toStdString();
        if (each.form == CartLineForm::compact) {
            // The space after the number is part of the check: the quantity has to end there, with
            // no further digit.
            EXPECT_TRUE(row.findChild<QLabel *>(QStringLiteral("posLineDetail"))
                            ->text()
                            .contains(QStringLiteral("\u00d7 1500.125 ")));
        }
    }
}

// A wide panel line: the name a size larger, and a promotion's price in its own column only
// coloured, where a compact line sets it in bold under the name after the struck one.
TEST_F(CartPanelTest, AWideLineDrawsItsNameAndAPromotionsPriceAsItsFormDoes)
{
    installAppTheme();
    openTill();
    CartItem line;
    line.lineId = QStringLiteral("p1");
    line.productName = QStringLiteral("Red Lentils");
    line.unitPrice = 100;
    // A price before the promotion that is higher than the unit price is what makes this a
    // promotion: 120 struck out, 100 to pay.
    line.originalUnitPrice = 120;
    line.quantity = 1;
    const CartLineActions actions;
    const QString rose = QColor(AppColors::rose).name();
    CartLineRow compact(line, CartLineForm::compact, actions, *context().translator,
                        *context().format, context().thumbnails);
    CartLineRow wide(line, CartLineForm::wide, actions, *context().translator, *context().format,
                     context().thumbnails);
    const auto nameSize = [](CartLineRow &row) {
        // These rows are never shown, so the style has not been applied yet; without this call the
        // label could still report its font from before styling.
        row.ensurePolished();
        return row.findChild<QLabel *>(QStringLiteral("posLineName"))->font().pixelSize();
    };
    EXPECT_EQ(nameSize(compact), QApplication::font().pixelSize());
    EXPECT_EQ(nameSize(wide), nameSize(compact) + 1);

    const QString underName = compact.findChild<QLabel *>(QStringLiteral("posLineDetail"))->text();
    EXPECT_TRUE(underName.contains(u"<s>"));
    EXPECT_TRUE(underName.contains(QStringLiteral("<b style='color:%1'>").arg(rose)));
    const QString column = wide.findChild<QLabel *>(QStringLiteral("posLineUnitPrice"))->text();
    EXPECT_TRUE(column.contains(rose));
    // Looks for the tag without its closing bracket, so a bold tag that carries a style attribute
    // is caught as well.
    EXPECT_FALSE(column.contains(u"<b")) << column.toStdString();
    EXPECT_FALSE(column.contains(u"<s>")) << "the price before the promotion stays out";
}

// The same button does two things. With two carts open it closes the active one, holding p2, and
// falls back to the first; with one cart left it takes out the lines and keeps the cart.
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
    // The remaining cart still holds p1, so the button must be there for the second click.
    ASSERT_TRUE(part<QPushButton>("posClearCart")->isVisible());
    QTest::mouseClick(part<QPushButton>("posClearCart"), Qt::LeftButton);
    EXPECT_TRUE(cart().isEmpty());
    EXPECT_TRUE(part<QWidget>("posCartEmpty")->isVisible());
    EXPECT_FALSE(part<QWidget>("posPay")->isVisible());
}

TEST_F(CartPanelTest, DiscountLimitIsTheRolesUntilTheUsersOwnIsRead)
{
    const struct
    {
        const char *name;
        Role role;
        // Without a value the server answers with error 500, and the cashier's role limit of 10
        // has to stand. An answer that names no limit is different: it counts as 100.
        std::optional<QByteArray> answer;
        int limit;
    } cases[] = {
        {"owner", Role::owner, QByteArray(R"({"myLimitPercent": 100})"), 100},
        {"cashier without an answer", Role::cashier, std::nullopt, 10},
        {"cashier whose answer names no limit", Role::cashier, QByteArray("{}"), 100},
        {"cashier with an own limit", Role::cashier, QByteArray(R"({"myLimitPercent": 25})"), 25},
        {"a limit sent as text", Role::cashier, QByteArray(R"({"myLimitPercent": "15"})"), 15},
        {"a fraction is cut", Role::cashier, QByteArray(R"({"myLimitPercent": 12.9})"), 12},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        signInAs(each.role);
        // The answer has to be in place before the till opens, because opening it is what sends
        // the question.
        if (each.answer)
            backend.on("GET", "/users/me/discount-limit", fake::FakeResponse::json(*each.answer));
        else
            backend.on("GET", "/users/me/discount-limit",
                       fake::FakeResponse::error(500, QStringLiteral("X"), QStringLiteral("down")));
        // The hit count runs on from case to case, so each case waits for it to pass its own
        // starting value.
        const int asked = hits("GET", "/users/me/discount-limit");
        const ErrorLogCapture log;
        openTill();
        auto *panel = part<CartPanel>("posCartPanel");
        // The answer is in by the time a request sent after the question is answered.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return hits("GET", "/users/me/discount-limit") > asked; }, 5000));
        sendMarkerRequest(*context().api);
        EXPECT_EQ(panel->discountLimit(), each.limit);
        // A limit that cannot be read leaves the role's without a word, in the log too.
        EXPECT_TRUE(log.lines().filter(u"DiscountLimit").isEmpty());
        // Tears the till down, so the next case opens a new one that reads its own session and
        // asks for the limit again.
        root.reset();
    }
}

TEST_F(CartPanelTest, ThePercentageBecomesAnAmountWhenItIsGiven)
{
    signInAs(Role::cashier);
    openTill();
    add("p1", 40, 5); // subtotal 200, cap 20 at the cashier's 10 %
    auto *field = part<QLineEdit>("posDiscountField");
    auto *notice = part<QLabel>("posDiscountNotice");
    auto *label = part<QLabel>("posDiscountLabel");
    auto *computed = part<QLabel>("posDiscountComputed");
    auto *block = part<CartDiscountBlock>("posDiscountBlock");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 2000));
    EXPECT_EQ(field->width(), CartDiscountBlock::kSideFieldWidth);
    EXPECT_EQ(label->text(),
              context().translator->trParams(
                  QStringLiteral("pos.discountFlat"),
                  {{QStringLiteral("symbol"), currencySymbol(context().format->currency)}}));

    // Exactly the cap is still allowed; the 20.01 below is over it by the smallest step and sets
    // the mark.
    typeDiscount(QStringLiteral("20"));
    EXPECT_EQ(cart().discount(), 20);
    EXPECT_FALSE(field->property("exceeds").toBool());
    typeDiscount(QStringLiteral("20.01"));
    EXPECT_TRUE(field->property("exceeds").toBool());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("10")));

    cart().resetAllCarts();
    add("p1", 50); // subtotal 50
    block->toggleMode();
    EXPECT_EQ(label->text(), context().translator->tr(QStringLiteral("pos.discountPercent")));
    typeDiscount(QStringLiteral("10"));
    // Ten percent of 50 is 5, and the cart stores that amount, not the percentage.
    EXPECT_EQ(cart().discount(), 5);
    EXPECT_TRUE(computed->isVisible());
    EXPECT_EQ(computed->property("tone").toString(), QStringLiteral("error"));
    EXPECT_GT(block->layout()->indexOf(computed), block->layout()->indexOf(notice))
        << "the computed amount stands under the limit's note";
    // The share is not worked out again when the subtotal grows: the field goes on showing 10 and
    // the discount remains 5.
    add("p2", 30); // subtotal 80: the amount stays
    EXPECT_EQ(cart().discount(), 5);
    EXPECT_EQ(field->text(), QStringLiteral("10"));
    EXPECT_EQ(computed->text(), u'\u2212' + formatMoney(5, *context().format));
    // Switching the mode reads the digits in the field anew: 10 becomes an amount of 10, and
    // switching back gives ten percent of 80, which is 8.
    block->toggleMode();
    EXPECT_EQ(cart().discount(), 10) << "the same digits as an amount";
    block->toggleMode();
    EXPECT_EQ(cart().discount(), 8) << "and again a share of the subtotal now";

    cart().newCart();
    EXPECT_TRUE(field->text().isEmpty()) << "a new cart carries no discount";
    EXPECT_EQ(block->mode(), DiscountMode::percent) << "the mode stays";
    // The first cart knows its discount only as the amount 8, so the block has to return to the
    // flat mode to show it correctly.
    cart().switchCart(cart().cartOrder().at(0));
    EXPECT_EQ(block->mode(), DiscountMode::flat);
    EXPECT_EQ(field->text(), QStringLiteral("8")) << "back on the first cart: its amount";

    cart().resetAllCarts();
    typeDiscount(QStringLiteral("5"));
    EXPECT_EQ(cart().discount(), 0);
    EXPECT_TRUE(field->text().isEmpty()) << "nothing to discount leaves no number";
}

// An edit that leaves no plain decimal number empties the field, and the discount with it.
TEST_F(CartPanelTest, ADiscountEditThatIsNoNumberEmptiesTheField)
{
    // The line added next makes a subtotal of 200, which leaves room for the largest discount in
    // the table, 150.
    openTill();
    add("p1", 40, 5);
    auto *field = part<QLineEdit>("posDiscountField");
    const struct
    {
        const char *before;
        const char *typed;
        const char *after;
        double discount;
    } cases[] = {{"12", "a", "", 0},     {"1.2", ".", "", 0}, {"12", ",", "", 0},
                 {"", "-", "", 0},       {"", ".", ".", 0},   {"1.2", "5", "1.25", 1.25},
                 {"150", "", "150", 150}};
    for (const auto &each : cases) {
        SCOPED_TRACE(std::string(each.before) + " + " + each.typed);
        typeDiscount(QString::fromLatin1(each.before));
        // Added at the end of what is already there, without selecting it first. One wrong key
        // empties the whole field: 12 followed by a leaves nothing, not 12. A lone point may stay,
        // as it can still become a number, and counts as 0.
        QTest::keyClicks(field, QString::fromLatin1(each.typed));
        QCoreApplication::processEvents();
        EXPECT_EQ(field->text(), QString::fromLatin1(each.after));
        EXPECT_EQ(cart().discount(), std::min(each.discount, 200.0));
    }
}

// The flat-amount side of the discount's toggle shows the shop's own currency, on the desktop
// cart and on the phone's cart sheet alike; the percent side its sign.
TEST_F(CartPanelTest, TheDiscountToggleShowsTheShopsCurrency)
{
    UserInfo owner = user(QStringLiteral("u-1"));
    // Set on the session before the till opens, so the symbol has to come from the organization's
    // currency.
    owner.organizationCurrency = QStringLiteral("BDT");
    owner.organizationCountry = QStringLiteral("BD");
    saveSession(owner, {store(QStringLiteral("s1"))});
    openTill();
    add("p1", 40);
    auto *toggle = part<QToolButton>("posDiscountMode");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(), QStringLiteral("৳"));
    // The toggle shows either text or an icon: the symbol for an amount, an icon for a percentage.
    // The other one must be empty, or both would be drawn.
    EXPECT_TRUE(toggle->icon().isNull());
    EXPECT_EQ(toggle->palette().color(QPalette::ButtonText), QColor(AppColors::muted))
        << "the amount's symbol is plain grey";
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(part<CartDiscountBlock>("posDiscountBlock")->mode(), DiscountMode::percent);
    EXPECT_TRUE(toggle->text().isEmpty());
    EXPECT_FALSE(toggle->icon().isNull());
    saveShot(QStringLiteral("discount-percent-1280"));

    // Narrow enough for the phone layout, where the cart is reached through a floating button that
    // opens a sheet.
    resize(400, 800);
    QAbstractButton *floating = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Assigns and tests in one go, so the pointer found by the last attempt is ready for
            // the click below.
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
    // The sheet is expected to show the amount side, although the desktop toggle was left on
    // percent above.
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
    // Two taxed lines with a subtotal of 180. The inclusive mode set below brings up the tax note,
    // and the cashier's role brings the limit's notice, so the summary is tall.
    add("p1", 100, 1, 5);
    add("p2", 40, 2, 5);
    cart().setTaxMode(TaxMode::inclusive);
    typeDiscount(QStringLiteral("5"));
    auto *notice = part<QLabel>("posDiscountNotice");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 2000));
    // Delivers the layout requests still waiting, so the heights measured next are the final ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto *scroll = part<QScrollArea>("posCartSummaryScroll");
    ASSERT_TRUE(scroll);
    const QWidget *included = part<QWidget>("posTaxIncluded");
    ASSERT_TRUE(included->isVisible());
    // A maximum of 0 means the content fits the view and there is nothing to scroll.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0)
        << "the summary scrolls: " << scroll->height() << " of "
        << scroll->widget()->sizeHint().height();
    // The note's rectangle in the viewport's coordinates; only there can it be compared with the
    // area that is actually on view.
    const QRect shown(included->mapTo(scroll->viewport(), QPoint(0, 0)), included->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "the tax included shows";
    saveShot(QStringLiteral("totals-1280x720-en"));
}

// Exclusive tax gets a row of its own, inclusive tax only a note under the total, and without tax
// neither appears.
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
        // Asks whether the row would show if the summary did, so the answer depends on the row's
        // own state and not on the window around it.
        EXPECT_EQ(part<QWidget>("posTaxRow")->isVisibleTo(summary), each.row);
        EXPECT_EQ(part<QWidget>("posTaxIncluded")->isVisibleTo(summary), each.note);
        EXPECT_EQ(part<QLabel>("posCartTotal")->text(),
                  formatTotal(cart().total(), *context().format));
    }
    cart().setTaxMode(TaxMode::exclusive);
    // A quantity of 0 takes the taxed line out, which leaves only p2 at a rate of 0. The mode is
    // still exclusive, but with no tax to show the row must go.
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
    // Searches all labels of the summary for the new text, so it holds wherever the subtotal's
    // label stands.
    const auto rewritten = [&] {
        for (const QLabel *label : part<QWidget>("posCartSummary")->findChildren<QLabel *>()) {
            if (label->text() == subtotal)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(rewritten, 5000)) << subtotal.toStdString();
    // The rewrite must not lose what was entered: the discount is still in its field and the line
    // still has its quantity.
    EXPECT_EQ(part<QLineEdit>("posDiscountField")->text(), QStringLiteral("5"));
    EXPECT_NE(inLine<QLabel>("p1", "posLineQuantity"), nullptr);
    context().translator->setLanguage(QStringLiteral("en"));
}

} // namespace
