/*
 * Checks a list that is a table in wide windows and cards in narrow ones, with an active row moved
 * by the keyboard. Each test fills a model of made-up rows and then builds the list over it; keys
 * sent to the current view move the cursor, which records opened rows in _opened, and a frame in
 * each view outlines the active row. Model testers watch both the rows and the table's own model
 * and abort the run when either breaks Qt's rules for models.
 */
#include "core/widgets/active_row_frame.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/row_cursor.h"

#include "support/qt_printers.h"
#include "widget_window.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

// Cards of one height, as the screens' card delegates make them.
class CardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {200, 72};
    }
};

// Rows made up on demand, so that long lists cost nothing to fill.
class RowsModel : public QAbstractTableModel
{
public:
    // The reset calls must enclose the change: they tell the views and testers to drop their
    // indexes and read the count again.
    void setRows(int rows)
    {
        beginResetModel();
        _rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A cell has no children, so a valid parent gets 0; otherwise the model would describe a
        // tree.
        return parent.isValid() ? 0 : _rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // With 3 rows, an index for row 3 gets an empty value, as does a role other than the
        // display one.
        if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        return QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
    }

private:
    int _rows = 0;
};

class TableOrCardsTest : public ::testing::Test
{
protected:
    void fill(int rows) { _model.setRows(rows); }

    ResponsiveTableOrCards *list()
    {
        // 3, 2 and 2 are the columns' shares of the width, and 768 is the window width from which
        // the table shows.
        auto *shown = new ResponsiveTableOrCards(&_model, {{{QStringLiteral("Name"), 3, false},
                                                            {QStringLiteral("Barcode"), 2, false},
                                                            {QStringLiteral("Price"), 2, true}},
                                                           768,
                                                           &_cards});
        shown->setMinimumHeight(400);
        shown->setRowCursor(&_cursor);
        // The table's own model puts the columns' labels and alignment over the screen's model.
        _tableTester = std::make_unique<QAbstractItemModelTester>(
            shown->tableView()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return _window.add(shown);
    }

    static ActiveRowFrame *frameOf(QAbstractItemView *view)
    {
        return view->findChild<ActiveRowFrame *>();
    }

    static void press(ResponsiveTableOrCards *shown, Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(shown->currentView(), key);
        QCoreApplication::processEvents();
    }

    RowsModel _model;
    QAbstractItemModelTester _tester{&_model,
                                     QAbstractItemModelTester::FailureReportingMode::Fatal};
    // Filled in by list(), as the table's model does not exist before the widget does.
    std::unique_ptr<QAbstractItemModelTester> _tableTester;
    CardDelegate _cards;
    QList<int> _opened;
    // The count is passed as a function because the cursor is built while the model is still
    // empty; fill() sets the rows later.
    RowCursor _cursor{[this] { return _model.rowCount(); },
                      [this](int row) { _opened.append(row); }};
    // Declared last and so destroyed first, before the model, delegate and cursor that the lists
    // point to. It starts exactly at the breakpoint.
    WidgetWindow _window{{768, 600}};
};

TEST_F(TableOrCardsTest, TheTableShowsFromTheBreakpointAndTheActiveRowSurvivesTheSwitch)
{
    fill(20);
    ResponsiveTableOrCards *shown = list();
    EXPECT_TRUE(shown->showsTable());
    // With no active row the first Down goes to row 0, so three presses end on row 2.
    press(shown, Qt::Key_Down, 3);
    EXPECT_EQ(frameOf(shown->tableView())->activeRow(), 2);
    EXPECT_FALSE(frameOf(shown->tableView())->outline().isEmpty());

    // One pixel below the breakpoint. The card view's frame must show row 2 without a further key
    // press.
    _window.resizeTo(767);
    EXPECT_FALSE(shown->showsTable());
    EXPECT_EQ(frameOf(shown->cardView())->activeRow(), 2);
    EXPECT_FALSE(frameOf(shown->cardView())->outline().isEmpty());
}

TEST_F(TableOrCardsTest, HeaderLabelsAreUpperCasedAndColumnsShareTheWidthByFlex)
{
    fill(0);
    ResponsiveTableOrCards *shown = list();
    QHeaderView *header = shown->tableView()->horizontalHeader();
    EXPECT_FALSE(header->isHidden()) << "an empty table still shows its header";
    EXPECT_EQ(shown->tableView()->model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("PRICE"));
    const int width = shown->tableView()->viewport()->width();
    // The shares add up to 7, so the first column gets 3/7: about 328 of 766 pixels. One pixel is
    // left for rounding, and the sum below shows that the columns leave no gap.
    EXPECT_NEAR(header->sectionSize(0), width * 3 / 7, 1);
    EXPECT_NEAR(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), width, 1);
}

TEST_F(TableOrCardsTest, EnterOpensTheActiveRowAndIsLeftAloneWithoutOne)
{
    fill(5);
    ResponsiveTableOrCards *shown = list();
    // Sent by hand, because QTest::keyClick does not give its event back and the accepted flag is
    // what counts here.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(shown->currentView(), &enter);
    EXPECT_FALSE(enter.isAccepted()) << "Enter must reach whoever else wants it";
    EXPECT_TRUE(_opened.isEmpty());

    // Two presses from no active row end on row 0: moving up stops at the top and does not wrap
    // round to row 4.
    press(shown, Qt::Key_Up);
    press(shown, Qt::Key_Up);
    press(shown, Qt::Key_Return);
    EXPECT_EQ(_opened, QList<int>{0});
    EXPECT_EQ(_cursor.activeRow(), 0);
}

TEST_F(TableOrCardsTest, ChordKeysAreNotRowKeys)
{
    fill(5);
    ResponsiveTableOrCards *shown = list();
    QTest::keyClick(shown->currentView(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(_cursor.activeRow(), std::nullopt);
}

TEST_F(TableOrCardsTest, AnActiveIndexOutsideTheListMarksNothing)
{
    fill(3);
    ResponsiveTableOrCards *shown = list();
    // Only rows 0 to 2 exist. The index is set on the list directly, without going through the
    // cursor.
    shown->setActiveIndex(7);
    EXPECT_TRUE(frameOf(shown->tableView())->outline().isEmpty());
    shown->setActiveIndex(std::nullopt);
    EXPECT_TRUE(frameOf(shown->tableView())->outline().isEmpty());
}

TEST_F(TableOrCardsTest, ARowThatBecomesActiveOffScreenIsBroughtToTheMiddleOnce)
{
    fill(10000);
    ResponsiveTableOrCards *shown = list();
    QTableView *table = shown->tableView();
    shown->setActiveIndex(5000);
    QCoreApplication::processEvents();
    // visualRect is in viewport coordinates, so the row's centre can be compared with half the
    // viewport's height, give or take one row.
    const QRect row = table->visualRect(table->model()->index(5000, 0));
    const int middle = table->viewport()->height() / 2;
    EXPECT_NEAR(row.center().y(), middle, row.height());

    // The user scrolls away; the row stays active and is not pulled back.
    table->verticalScrollBar()->setValue(0);
    // The same index again is no change of active row, so it must not scroll; the bar would
    // otherwise leave 0.
    shown->setActiveIndex(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);
}

} // namespace
} // namespace corvanta::test
