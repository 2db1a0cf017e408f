/*
 * Drives the numpad on which a cashier enters a line's quantity, either directly or as an amount
 * of money, and checks the quantity it answers. Each test opens the modal with a product and holds
 * a pending task that a confirm or a preset completes with a number and closing completes with
 * nothing. Most cases use the same rice at 75 per kg with 12.5 kg in stock, so the expected
 * amounts, caps and warnings all follow from those two numbers.
 */
#include "features/pos/widgets/smart_numpad_modal.h"

#include "support/numpad_fixture.h"

#include <QKeyEvent>
#include <QLabel>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Without an initial quantity the modal adds a new line; with one it edits an existing line, which
// changes its heading and button text.
SmartNumpadProduct rice(std::optional<double> initialQuantity = std::nullopt)
{
    return {QStringLiteral("Basmati rice"), QStringLiteral("kg"), 12.5, 75, initialQuantity};
}

class SmartNumpadTest : public NumpadTest
{
public:
    // Takes the product by value and moves it into show, so a case can alter its own copy first.
    // The modal must have the focus on return, because keys are sent to it at once.
    QCoro::Task<std::optional<double>> open(SmartNumpadProduct product = rice())
    {
        QCoro::Task<std::optional<double>> result =
            SmartNumpadModal::show(&window, *translator, format, std::move(product));
        EXPECT_TRUE(modal() && modal()->hasFocus());
        return result;
    }

    SmartNumpadModal *modal() const { return window.findChild<SmartNumpadModal *>(); }
    void type(const QString &keys) { typeKeys(modal(), keys); }
    QString typed() const { return textOf("numpadFigure"); }
    QPushButton *confirm() const { return part<QPushButton>("numpadConfirm"); }
    // Relies on the chips being numbered from 0 without gaps: the first number with no chip ends
    // the list.
    QStringList presetLabels() const
    {
        QStringList labels;
        for (int index = 0;; ++index) {
            const auto *chip = window.findChild<QPushButton *>(u"numpadPreset%1"_qs.arg(index));
            if (!chip)
                return labels;
            labels.append(chip->text());
        }
    }
};

} // namespace

// Both caps are the same line, since 10000 kg at 75 cost 750000. A key that would pass the cap is
// refused and the figure stays as it was: "99999" stops at 9999. The warning then lasts until a
// digit is accepted or Backspace is pressed; a point alone is accepted but leaves it showing.
TEST_F(SmartNumpadTest, EntryFollowsItsRulesAndTheLineCap)
{
    const struct
    {
        const char *name;
        NumpadInputMode mode;
        const char *keys;
        const char *typed;
        bool capWarning;
    } cases[] = {
        {"leading zero gives way", NumpadInputMode::qty, "05", "5", false},
        {"zero and point", NumpadInputMode::qty, "0.", "0.", false},
        {"second point ignored", NumpadInputMode::qty, "0..", "0.", false},
        {"point first", NumpadInputMode::qty, ".5", ".5", false},
        {"cap itself allowed", NumpadInputMode::qty, "10000", "10000", false},
        {"beyond the cap refused", NumpadInputMode::qty, "100000", "10000", true},
        {"back clears the warning", NumpadInputMode::qty, "100000<", "1000", false},
        {"point and zero after the cap", NumpadInputMode::qty, "10000.0", "10000.0", false},
        {"other decimals after the cap", NumpadInputMode::qty, "10000.01", "10000.0", true},
        {"point leaves the warning", NumpadInputMode::qty, "99999.", "9999.", true},
        {"accepted digit clears it", NumpadInputMode::qty, "99999.5", "9999.5", false},
        {"amount at the cap", NumpadInputMode::amount, "750000", "750000", false},
        {"amount beyond the cap", NumpadInputMode::amount, "7500001", "750000", true},
        {"nothing typed", NumpadInputMode::qty, "", "0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QCoro::Task<std::optional<double>> result = open();
        // A modal opens in quantity mode, so only the amount cases need to switch.
        if (c.mode == NumpadInputMode::amount)
            click("numpadModeAmount");
        type(QString::fromLatin1(c.keys));
        EXPECT_EQ(typed(), c.typed);
        EXPECT_EQ(shown("numpadLineCap"), c.capWarning);
        EXPECT_EQ(escapeAndWait(modal(), std::move(result)), std::nullopt);
    }
}

// The first and third clicks choose the mode that is already active, and even that must clear the
// figure and the warning.
TEST_F(SmartNumpadTest, ChoosingAModeStartsAfresh)
{
    QCoro::Task<std::optional<double>> result = open();
    for (const char *mode : {"numpadModeQty", "numpadModeAmount", "numpadModeAmount"}) {
        SCOPED_TRACE(mode);
        type(QStringLiteral("99999999"));
        // Without a warning to begin with, the checks after the click would prove nothing.
        ASSERT_TRUE(shown("numpadLineCap"));
        click(mode);
        EXPECT_EQ(typed(), "0");
        EXPECT_FALSE(shown("numpadLineCap"));
        EXPECT_FALSE(shown("numpadClear"));
    }
    EXPECT_EQ(escapeAndWait(modal(), std::move(result)), std::nullopt);
}

// Quantity 1.5 previews 1.5 * 75 = 112.5, and amount 100 previews 100 / 75, shown as 1.333 kg. The
// button names the money in both modes.
TEST_F(SmartNumpadTest, QuantityAndAmountPreviewEachOther)
{
    QCoro::Task<std::optional<double>> result = open();
    EXPECT_EQ(textOf("numpadSubtitle"), "$75 / kg · 12.5 kg left");
    EXPECT_FALSE(confirm()->isEnabled());
    EXPECT_EQ(confirm()->text(), "Add to cart");

    type(QStringLiteral("1.5"));
    EXPECT_EQ(textOf("numpadFigureUnit"), "kg");
    EXPECT_EQ(textOf("numpadPreview"), "≈ $112.5");
    EXPECT_EQ(confirm()->text(), "Add to cart · $112.5");

    click("numpadModeAmount");
    type(QStringLiteral("100"));
    EXPECT_EQ(textOf("numpadFigureUnit"), "$");
    EXPECT_EQ(textOf("numpadPreview"), "≈ 1.333 kg");
    EXPECT_EQ(confirm()->text(), "Add to cart · $100");
    click("numpadClear");
    EXPECT_EQ(typed(), "0");
    type(QStringLiteral("100"));

    // The exact quotient, not rounded: the cart rounds what it receives.
    QTest::keyClick(modal(), Qt::Key_Enter);
    const std::optional<double> quantity = resultOf(std::move(result));
    ASSERT_TRUE(quantity);
    EXPECT_EQ(*quantity, 100.0 / 75);
}

// The quantity is cut to three decimals when it fills the figure, and confirming answers the
// figure: a line of 0.12345 that is opened and confirmed untouched comes back as 0.123.
TEST_F(SmartNumpadTest, EditingStartsFromTheLinesQuantity)
{
    const struct
    {
        double quantity;
        const char *typed;
    } cases[] = {{1.5, "1.5"}, {2, "2"}, {0.12345, "0.123"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        QCoro::Task<std::optional<double>> result = open(rice(c.quantity));
        EXPECT_EQ(typed(), c.typed);
        EXPECT_EQ(textOf("numpadPresetsHeading"), "Quick set");
        EXPECT_TRUE(confirm()->text().startsWith(u"Update quantity · $"));
        QTest::keyClick(modal(), Qt::Key_Return);
        EXPECT_EQ(resultOf(std::move(result)), QString::fromLatin1(c.typed).toDouble());
    }
}

// A small tolerance absorbs rounding noise: 0.0000001 over the stock passes silently, while
// 0.00001 over it warns. The warning never disables the button, so stock counts that lag behind do
// not block a sale.
TEST_F(SmartNumpadTest, OverstockWarnsWithoutStoppingTheSale)
{
    const struct
    {
        double available;
        const char *keys;
        bool warning;
    } cases[] = {
        {2, "2", false},
        {2, "2.0000001", false},
        {2, "2.00001", true},
        {-1, "0.001", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        SmartNumpadProduct product = rice();
        product.availableQuantity = c.available;
        QCoro::Task<std::optional<double>> result = open(product);
        const int heightBefore = sheet()->panel()->height();
        // With stock at -1 the notice may already be there before a key is pressed, and then the
        // sheet has no reason to grow.
        const bool warnedAtOnce = shown("numpadOverstock");
        type(QString::fromLatin1(c.keys));
        // Lets pending layout work finish before the height is measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(shown("numpadOverstock"), c.warning);
        // The sheet grows to show a notice that appears.
        if (c.warning && !warnedAtOnce) {
            EXPECT_GT(sheet()->panel()->height(), heightBefore);
        }
        EXPECT_TRUE(confirm()->isEnabled());
        QTest::mouseClick(confirm(), Qt::LeftButton);
        EXPECT_EQ(resultOf(std::move(result)), QString::fromLatin1(c.keys).toDouble());
    }
}

// A preset completes the task without a confirm, even with no stock left. The labels in grams
// still answer in the product's unit, so "250 g" gives 0.25, and an unknown unit gets the same
// counts as pieces.
TEST_F(SmartNumpadTest, PresetsAnswerTheirQuantityAtOnce)
{
    const struct
    {
        const char *unit;
        QStringList labels;
        double firstValue;
    } cases[] = {
        {"kg", {"250 g", "500 g", "1 kg", "2 kg"}, 0.25},
        {"pcs", {"1", "2", "5", "10", "12"}, 1},
        {"no such unit", {"1", "2", "5", "10", "12"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        SmartNumpadProduct product = rice();
        product.unitCode = QString::fromLatin1(c.unit);
        product.availableQuantity = 0;
        QCoro::Task<std::optional<double>> result = open(product);
        EXPECT_EQ(presetLabels(), c.labels);
        EXPECT_EQ(textOf("numpadPresetsHeading"), "Quick add");
        click("numpadPreset0");
        EXPECT_EQ(resultOf(std::move(result)), c.firstValue);
    }
}

// A lone point and "0.000" are entries too, yet they are worth no more than an empty one. Both
// Return and Enter must leave the modal open and the task pending.
TEST_F(SmartNumpadTest, NothingToConfirmWhileTheQuantityIsZero)
{
    for (const char *keys : {"", ".", "0", "0.000"}) {
        SCOPED_TRACE(keys);
        QCoro::Task<std::optional<double>> result = open();
        type(QString::fromLatin1(keys));
        EXPECT_FALSE(confirm()->isEnabled());
        EXPECT_EQ(confirm()->text(), "Add to cart");
        QTest::keyClick(modal(), Qt::Key_Return);
        QTest::keyClick(modal(), Qt::Key_Enter);
        EXPECT_FALSE(result.isReady());
        EXPECT_TRUE(sheet()->isVisible());
        EXPECT_EQ(escapeAndWait(modal(), std::move(result)), std::nullopt);
    }

    // In amount mode a price of 0 gives no quantity at all.
    SmartNumpadProduct free = rice();
    free.unitPrice = 0;
    QCoro::Task<std::optional<double>> result = open(free);
    click("numpadModeAmount");
    // An amount this large would pass the cap at any ordinary price. At price 0 there is no
    // quantity to compare, so no warning appears, but nothing can be confirmed either.
    type(QStringLiteral("99999999"));
    EXPECT_FALSE(shown("numpadLineCap"));
    EXPECT_FALSE(confirm()->isEnabled());
    EXPECT_EQ(escapeAndWait(modal(), std::move(result)), std::nullopt);
}

TEST_F(SmartNumpadTest, PhysicalKeysMapToThePad)
{
    QCoro::Task<std::optional<double>> result = open();
    for (int repeat = 0; repeat < 3; ++repeat) {
        // Built by hand to set the auto-repeat flag from the second event on, as a held key does.
        // Each repeat must type another 7.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"),
                       repeat > 0);
        QApplication::sendEvent(modal(), &held);
    }
    EXPECT_EQ(typed(), "777");
    // Delete acts like Backspace and takes one digit, so the two keys together turn 777 into 7.
    QTest::keyClick(modal(), Qt::Key_Delete);
    QTest::keyClick(modal(), Qt::Key_Backspace);
    EXPECT_EQ(typed(), "7");
    // A letter is ignored. The buttons then add a point and a 5, take the 5 back and add a 2,
    // giving 7.2.
    QTest::keyClick(modal(), Qt::Key_A);
    click("numpadKeyPoint");
    click("numpadKey5");
    click("numpadKeyBack");
    click("numpadKey2");
    EXPECT_EQ(typed(), "7.2");
    EXPECT_EQ(escapeAndWait(modal(), std::move(result)), std::nullopt);
}

TEST_F(SmartNumpadTest, EveryWayOfClosingAnswersNothing)
{
    const struct
    {
        const char *way;
        std::function<void(SmartNumpadTest &)> close;
    } ways[] = {
        {"escape", [](auto &t) { QTest::keyClick(t.modal(), Qt::Key_Escape); }},
        {"close button", [](auto &t) { t.click("numpadSheetClose"); }},
        {"beside the sheet",
         [](auto &t) { QTest::mouseClick(t.sheet(), Qt::LeftButton, {}, QPoint(5, 5)); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        QCoro::Task<std::optional<double>> result = open();
        type(QStringLiteral("3"));
        way.close(*this);
        EXPECT_EQ(resultOf(std::move(result)), std::nullopt);
        EXPECT_EQ(modal(), nullptr);
    }
}

// Tests both sides of the limit: at 640 a dialog with a fixed width of 380, at 639 a sheet as wide
// as the window.
TEST_F(SmartNumpadTest, DialogFromSixHundredFortyPixelsSheetBelow)
{
    for (const auto &[width, dialog] : {std::pair{640, true}, std::pair{639, false}}) {
        SCOPED_TRACE(width);
        window.resize(width, 900);
        QCoro::Task<std::optional<double>> result = open();
        EXPECT_EQ(sheet()->isDialog(), dialog);
        EXPECT_EQ(sheet()->panel()->width(), dialog ? 380 : width);
        EXPECT_EQ(escapeAndWait(modal(), std::move(result)), std::nullopt);
    }
}

TEST_F(SmartNumpadTest, PicturesInEnglishAndArabic)
{
    std::optional<QCoro::Task<std::optional<double>>> result;
    const auto openWithNotices = [&] {
        result = open();
        // One entry brings up both notices: 15000 would pass the cap of 10000, so the last two
        // zeros are refused and 1500 stays, which is still far above the 12.5 in stock.
        type(QStringLiteral("150000"));
        EXPECT_TRUE(shown("numpadOverstock"));
        EXPECT_TRUE(shown("numpadLineCap"));
    };
    picture(QStringLiteral("smart_numpad"), openWithNotices,
            [&] { EXPECT_EQ(escapeAndWait(modal(), std::move(*result)), std::nullopt); });
}
