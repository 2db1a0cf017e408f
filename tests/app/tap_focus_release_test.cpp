/*
 * Shows a page with two fields, a plain label and a clickable card, presses each in turn and
 * checks where the keyboard focus ends up. A press on something that takes no focus clears it,
 * while a press on a control, or on a part inside one, moves it there.
 */
#include "app/tap_focus_release.h"

#include "support/qt_printers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

TEST(TapFocusRelease, APressBesideEveryControlTakesTheFocusFromTheField)
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *field = new QLineEdit;
    auto *otherField = new QLineEdit;
    auto *label = new QLabel(QStringLiteral("Total"));
    // A part of a control that takes the focus by a click, as a list's row takes it for the list.
    auto *card = new QWidget;
    card->setFocusPolicy(Qt::ClickFocus);
    // The label takes no focus itself; a press on it has to be traced up to the card.
    auto *cardText = new QLabel(QStringLiteral("Card"), card);
    for (QWidget *widget : {static_cast<QWidget *>(field), static_cast<QWidget *>(otherField),
                            static_cast<QWidget *>(label), card})
        layout->addWidget(widget);
    card->setMinimumHeight(40);
    new TapFocusRelease(&page);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    const struct
    {
        const char *name;
        QWidget *pressed;
        QWidget *focusAfter;
    } cases[] = {
        {"a label", label, nullptr},
        {"the page's background", &page, nullptr},
        {"another field", otherField, otherField},
        {"the inside of a control that takes the focus", cardText, card},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with the focus in the field, whatever the previous press did.
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        QTest::mouseClick(c.pressed, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
    }
}

} // namespace
} // namespace corvanta
