/*
 * Compares rendered pictures and font widths to check a label that shrinks its text to fit and a
 * button that shows a spinner while busy. The label tests read the scale and the columns that
 * carry ink, and check that tabular figures keep the size and weight of the font. The button tests
 * take pictures before, during and after the busy state. Each widget is placed in a test window,
 * because its size and look depend on where it stands.
 */
#include "core/widgets/busy_button.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/text_style.h"

#include "widget_window.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

// The columns of ink in a row of the picture: where something other than the background is drawn.
struct Ink
{
    // Both columns are inclusive; -1 means that nothing was drawn.
    int left = -1;
    int right = -1;
};

// Takes the top left pixel as the background, so that corner must be free of ink. Each column is
// scanned down to its first differing pixel: the first such column sets the left edge and the last
// one found stays as the right edge.
Ink inkOf(QWidget &widget)
{
    const QImage picture = widget.grab().toImage();
    const QRgb ground = picture.pixel(0, 0);
    Ink ink;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(x, y) != ground) {
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                break;
            }
        }
    }
    return ink;
}

TEST(FittedLabelTest, AFigureTooWideIsScaledDownWholeAndOneThatFitsIsNotScaledUp)
{
    WidgetWindow window({600, 400});
    const struct
    {
        const char *text;
        int width;
        bool scaled;
    } cases[] = {
        {"৳123,456,789,012.00", 220, true}, // the till's dock
        {"৳123,456,789,012.00", 260, true}, // the invoice's total
        {"৳987,654,321,098.75", 150, true}, // a sale card's corner
        {"৳12.00", 220, false},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.text);
        auto *label = window.add(new FittedLabel(QString::fromUtf8(each.text)));
        QFont font = label->font();
        font.setPixelSize(28);
        label->setFont(font);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The fixed width makes the label narrower than its text in the scaled rows, whatever the
        // layout would have given it.
        label->setFixedWidth(each.width);
        QCoreApplication::processEvents();
        EXPECT_EQ(label->minimumSizeHint().width(), 0) << "it gives way to its neighbours";
        const qreal scale = label->textScale();
        EXPECT_LE(scale, 1.0);
        // Tested both ways: a wide figure must shrink and one that fits must stay at exactly its
        // own size.
        EXPECT_EQ(scale < 1.0, each.scaled);
        // In a label 220 wide, a scaled figure must begin by column 3 and reach at least column
        // 217. The short one, aligned right at its own size, must begin after column 110.
        const Ink ink = inkOf(*label);
        ASSERT_GE(ink.left, 0) << "nothing drawn";
        // Scaled, the figure spans the label (every digit drawn); else it keeps its own size.
        if (each.scaled)
            EXPECT_LE(ink.left, 3);
        else
            EXPECT_GT(ink.left, each.width / 2) << "drawn at its own size, at the end";
        EXPECT_GE(ink.right, each.width - 3);
        // Removed before the next row, so that two labels never share the window.
        delete label;
    }
}

TEST(BusyButtonTest, ShowsItsSpinnerTakesNoPressesAndKeepsItsLabel)
{
    WidgetWindow window({400, 200});
    for (const BusyLook look : {BusyLook::spinnerAlone, BusyLook::spinnerBeforeLabel}) {
        auto *button = window.add(new BusyButton(QStringLiteral("Save"), look));
        QSignalSpy clicks(button, &QPushButton::clicked);
        // The picture before the busy state; any difference from it later is taken as the spinner.
        const QImage idle = button->grab().toImage();
        button->setBusy(true);
        EXPECT_TRUE(button->isBusy());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_NE(button->grab().toImage(), idle) << "the spinner shows";
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks.count(), 0);
        // Set while busy on purpose: ending the busy state must not bring back the older "Save".
        button->setText(QStringLiteral("Save changes"));
        button->setBusy(false);
        // The test enables the button itself, so the click below does not depend on what
        // setBusy(false) does to the enabled state.
        button->setEnabled(true);
        EXPECT_EQ(button->text(), QStringLiteral("Save changes")) << "a label set meanwhile stays";
        QTest::mouseClick(button, Qt::LeftButton);
        // The spy is not cleared in between, so a total of 1 also shows that the press while busy
        // was never counted later.
        EXPECT_EQ(clicks.count(), 1);
        delete button;
    }
}

TEST(BusyButtonTest, AFadingButtonIsDrawnThroughWhileBusyAndWholeOtherwise)
{
    WidgetWindow window({400, 200});
    auto *button = window.add(new BusyButton(QStringLiteral("Save"), BusyLook::spinnerBeforeLabel));
    button->setMinimumHeight(48);
    // Set while the button is idle, so the idle picture below is taken with a fading opacity
    // already in place.
    button->setBusyOpacity(0.6);
    QCoreApplication::processEvents();
    // The same point is compared in all the pictures, so it has to lie on plain fill near the left
    // edge, clear of the label and the spinner.
    const QPoint ground(6, button->height() / 2);
    const QColor behind =
        window.host().grab().toImage().pixelColor(button->mapTo(&window.host(), ground));
    const QColor idle = button->grab().toImage().pixelColor(ground);
    button->setBusy(true);
    // Full opacity while busy gives the busy colours without fading, as the reference for the mix
    // below.
    button->setBusyOpacity(1.0);
    const QColor whole = button->grab().toImage().pixelColor(ground);
    button->setBusyOpacity(0.6);
    const QImage faded = button->grab().toImage();
    EXPECT_EQ(whole, idle) << "a busy button keeps its colours";
    // Each channel is mixed on its own: 100 and 200, for example, give 0.6 * 100 + 0.4 * 200 =
    // 140. The tolerance of 3 below absorbs rounding in the painting.
    const QColor expected(qRound(0.6 * whole.red() + 0.4 * behind.red()),
                          qRound(0.6 * whole.green() + 0.4 * behind.green()),
                          qRound(0.6 * whole.blue() + 0.4 * behind.blue()));
    const QColor drawn = faded.pixelColor(ground);
    EXPECT_NEAR(drawn.red(), expected.red(), 3);
    EXPECT_NEAR(drawn.green(), expected.green(), 3);
    EXPECT_NEAR(drawn.blue(), expected.blue(), 3);
    button->setBusy(false);
    button->setEnabled(true);
    EXPECT_EQ(button->grab().toImage().pixelColor(ground), idle) << "whole again once done";
}

// Every figure of a font drawn as wide as the others.
bool figuresShareOneWidth(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QLatin1Char('0'));
    // Measures each digit against '0' and stops at the first that differs.
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) != width)
            return false;
    }
    return true;
}

TEST(FittedLabelTest, TabularFiguresAreOfOneWidthAtTheLabelsOwnSizeAndWeight)
{
    WidgetWindow window({600, 400});
    for (const char *style : {"headlineSmall", "titleLarge"}) {
        SCOPED_TRACE(style);
        auto *label = window.add(new FittedLabel(QStringLiteral("1,118.80")));
        label->setProperty("textStyle", QString::fromLatin1(style));
        // A style sheet does not notice a changed dynamic property by itself, so the label is
        // polished again to take on the font of the style.
        label->style()->polish(label);
        // If the digits already shared one width, the checks after setTabularFigures() would prove
        // nothing.
        ASSERT_FALSE(figuresShareOneWidth(label->drawnFont())) << "the heading face's differ";
        // QFontInfo describes the font really in use, not the one requested, so the comparison
        // below is between what is drawn.
        const QFontInfo own(label->font());
        label->setTabularFigures(true);
        const QFont drawn = label->drawnFont();
        EXPECT_TRUE(figuresShareOneWidth(drawn));
        EXPECT_EQ(QFontInfo(drawn).pixelSize(), own.pixelSize());
        EXPECT_EQ(QFontInfo(drawn).weight(), own.weight());
        // Drawn in that font: a row of ones as wide as a row of eights.
        label->setFixedWidth(60);
        // The scale stands in for the width of the text. This works only while the label is
        // narrower than the text, since texts that fit have the same scale of 1. Both texts have
        // the same punctuation and number of digits, so equal digit widths must give equal scales.
        const qreal ones = label->textScale();
        label->setText(QStringLiteral("8,888.88"));
        EXPECT_DOUBLE_EQ(label->textScale(), ones);
        delete label;
    }
}

} // namespace
} // namespace corvanta::test
