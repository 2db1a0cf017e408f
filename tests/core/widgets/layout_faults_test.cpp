// The layout check that the gallery and the screenshot tests rely on finds each fault it names,
// and nothing in a sound window.
#include "support/layout_check.h"
#include "support/qt_printers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace corvanta::test;

// Each case builds the same sound window, plants at most one fault in it and expects the check to
// report just that one. The two sound cases, one for each direction, guard against false alarms.
TEST(LayoutFaults, EachPlantedFaultIsFoundAndASoundRowPasses)
{
    const struct
    {
        // `name` labels the case in failures, and `fault` is the start of the expected message,
        // null when none is expected.
        const char *name;
        Qt::LayoutDirection direction;
        std::function<void(QWidget &row, QLabel &label)> plant;
        const char *fault;
    } cases[] = {
        {"sound, left to right", Qt::LeftToRight, nullptr, nullptr},
        {"sound, right to left", Qt::RightToLeft, nullptr, nullptr},
        {"label narrower than its text", Qt::LeftToRight,
         [](QWidget &, QLabel &label) { label.setFixedWidth(20); }, "text cut off"},
        {"button narrower than its text", Qt::LeftToRight,
         [](QWidget &row, QLabel &) {
             // Placed by hand and not added to the row's layout, which would give it room for its
             // text. It stays within the row, so only its text is at fault, and it needs its own
             // show() because the window is already visible.
             auto *button = new QPushButton(QStringLiteral("A button with a long text"), &row);
             button->setGeometry(0, 0, 20, 20);
             button->show();
         },
         "text cut off"},
        {"child past its parent's edge", Qt::LeftToRight,
         [](QWidget &row, QLabel &) {
             auto *stray = new QWidget(&row);
             // The row is 400 wide, so this child runs from 390 to 430 and sticks out by 30.
             stray->setGeometry(row.width() - 10, 0, 40, 10);
             stray->show();
         },
         "outside its parent"},
        {"row kept left to right", Qt::RightToLeft,
         [](QWidget &row, QLabel &) { row.setLayoutDirection(Qt::LeftToRight); }, "not mirrored"},
        {"text pinned to the left", Qt::RightToLeft,
         [](QWidget &, QLabel &label) { label.setAlignment(Qt::AlignAbsolute | Qt::AlignLeft); },
         "text pinned to the left"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setLayoutDirection(c.direction);
        window.resize(400, 100);
        auto *row = new QWidget(&window);
        row->setGeometry(0, 0, 400, 60);
        auto *parts = new QHBoxLayout(row);
        auto *label = new QLabel(QStringLiteral("Total"));
        parts->addWidget(label);
        parts->addWidget(new QPushButton(QStringLiteral("Pay")));
        window.show();
        // Faults are planted only after the window is up, when the layout has run and the row and
        // label have their real sizes.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (c.plant)
            c.plant(*row, *label);
        // Gives the layout a chance to react to the planted change before it is measured.
        QCoreApplication::processEvents();

        const QStringList faults = layoutFaults(window);
        if (!c.fault) {
            EXPECT_EQ(faults, QStringList());
        } else {
            // Exactly one entry, so a fault that is reported twice or sets off another one fails
            // the case.
            ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
            EXPECT_TRUE(faults[0].startsWith(QLatin1String(c.fault))) << faults[0].toStdString();
        }
    }
}
