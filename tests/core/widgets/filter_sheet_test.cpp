/*
 * Opens filter sheets in windows of several sizes and checks their shape, their scrolling and the
 * value they close with. The content comes from a builder function, here a label of a given
 * minimum height. openFilterSheet hands back the open sheet at once, while showAppFilterSheet is
 * awaited, so whatever closes it must be queued before the call. A last test covers the add button
 * of the picker footer.
 */
#include "core/i18n/translator.h"
#include "core/widgets/filter_sheet.h"
#include "core/widgets/picker_add_footer.h"

#include "support/await.h"
#include "support/qt_printers.h"
#include "widget_window.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

class FilterSheetTest : public ::testing::Test
{
protected:
    static QWidget *controls(int height)
    {
        auto *content = new QLabel(QStringLiteral("Filters"));
        content->setObjectName(QStringLiteral("filterControls"));
        // The minimum height decides whether the sheet has to scroll: 2000 cannot fit into a
        // window 600 high.
        content->setMinimumHeight(height);
        return content;
    }

    Translator _translator;
};

TEST_F(FilterSheetTest, WideWindowsGetADialogFrom1024AndNarrowerOnesASheet)
{
    struct Case
    {
        int width;
        bool dialog;
    };
    // The two widths sit on either side of the limit, so a shift by one pixel fails a case.
    for (const Case c : {Case{1024, true}, Case{1023, false}}) {
        SCOPED_TRACE(c.width);
        WidgetWindow window({c.width, 700});
        ModalSheet *sheet = openFilterSheet(_translator, &window.host(), QStringLiteral("Filter"),
                                            [](ModalSheet &) { return controls(100); });
        EXPECT_EQ(sheet->isDialog(), c.dialog);
        // Comparing with == tests both directions: a dialog is at most 420 wide, and a sheet must
        // be wider than that.
        EXPECT_EQ(sheet->panel()->width() <= 420, c.dialog);
        // QRect::bottom() is top plus height minus one, so in a host 700 high a panel resting on
        // the lower edge ends at 699.
        EXPECT_EQ(sheet->panel()->geometry().bottom() == window.host().height() - 1, !c.dialog);
        sheet->closeWith({});
    }
}

TEST_F(FilterSheetTest, TallControlsScrollUnderAHeaderThatStays)
{
    WidgetWindow window({800, 600});
    ModalSheet *sheet = openFilterSheet(_translator, &window.host(), QStringLiteral("Filter"),
                                        [](ModalSheet &) { return controls(2000); });
    // Lets the layout settle before sizes and the scroll range are measured.
    QCoreApplication::processEvents();
    EXPECT_LE(sheet->panel()->height(), 540);
    auto *scroll = sheet->findChild<QScrollArea *>(QStringLiteral("filterSheetScroll"));
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QWidget *header = sheet->findChild<QWidget *>(QStringLiteral("filterSheetHeader"));
    const QPoint before = header->mapTo(sheet, QPoint());
    scroll->verticalScrollBar()->setValue(500);
    EXPECT_EQ(header->mapTo(sheet, QPoint()), before);
    sheet->closeWith({});
}

TEST_F(FilterSheetTest, ClosesWithTheValueGivenOrNothingFromTheCloseButton)
{
    WidgetWindow window({1280, 700});
    // Queued first, because the await below does not return until the sheet is closed.
    QTimer::singleShot(0, [&window] {
        window.host().findChild<ModalSheet *>()->closeWith(QStringLiteral("today"));
    });
    EXPECT_EQ(
        await(showAppFilterSheet<QString>(_translator, &window.host(), QStringLiteral("Filter"),
                                          [](ModalSheet &) { return controls(50); })),
        QStringLiteral("today"));

    QTimer::singleShot(0, [&window] {
        QTest::mouseClick(
            window.host().findChild<QToolButton *>(QStringLiteral("filterSheetClose")),
            Qt::LeftButton);
    });
    EXPECT_EQ(
        await(showAppFilterSheet<QString>(_translator, &window.host(), QStringLiteral("Filter"),
                                          [](ModalSheet &) { return controls(50); })),
        std::nullopt);
}

TEST(PickerAddFooterTest, WithoutAnActionTheButtonIsOffAndStillCounts)
{
    Translator translator;
    PickerAddFooter footer(translator, 0, nullptr);
    auto *button = footer.findChild<QPushButton *>(QStringLiteral("pickerAddSelected"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->text().contains(QLatin1Char('0')));
    // Comparing the text with its own upper case checks the casing without tying the test to the
    // translated words.
    EXPECT_EQ(button->text(), button->text().toUpper());

    int added = 0;
    footer.setSelection(3, [&added] { ++added; });
    EXPECT_TRUE(button->isEnabled());
    // click() does nothing on a disabled button, so the count of 1 also shows that the new action
    // switched it on.
    button->click();
    EXPECT_EQ(added, 1);
}

} // namespace
} // namespace corvanta::test
