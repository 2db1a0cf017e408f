/*
 * Plays the opener of a scan session page: it holds the lines, answers the row buttons and hands
 * the page a complete new item list after a change. From that list the page finds which quantity
 * rose or which line is new, then highlights the row, names it and scrolls to it. scanned() and
 * change() both end in setItems(), so the page has to tell a scan from a press of its own buttons.
 * Typed quantities are recorded and change no line.
 */
#include "core/widgets/scanner/scan_session_page.h"
#include "core/widgets/scanner/scan_session_row.h"
#include "core/widgets/scanner/typed_quantity.h"

#include "scanner_fixture.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <cstdlib>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// An opener's list: names and quantities, with plus buttons that raise the quantity as the
// opener would.
class ScanSessionTest : public ScannerTest
{
protected:
    struct Line
    {
        QString id;
        QString name;
        double quantity;
    };

    // Makes the whole list anew from `lines`, with texts that match the numbers: a quantity of 2
    // gives the amount $3.
    QList<ScanSessionItem> items()
    {
        QList<ScanSessionItem> made;
        for (const Line &line : lines) {
            // Copied for the callbacks, which run after the loop, when the reference `line` is
            // gone.
            const QString id = line.id;
            made.append({.id = id,
                         .title = line.name,
                         .subtitle = QStringLiteral("$1.50"),
                         .amountText = QStringLiteral("$%1").arg(line.quantity * 1.5),
                         .quantity = line.quantity,
                         .quantityText = QString::number(line.quantity),
                         .onIncrease = [this, id] { change(id, +1); },
                         .onDecrease = [this, id] { change(id, -1); },
                         .onSetQuantity = [this](double typed) { typedQuantities.append(typed); }});
        }
        return made;
    }

    void change(const QString &id, double by)
    {
        for (Line &line : lines) {
            if (line.id == id)
                line.quantity += by;
        }
        // Runs inside the click on a row button, so the page gets new items while it is still
        // handling that click.
        page->setItems(items());
    }

    // Builds the page from the present `lines`, so a test that wants rows at the start fills them
    // first. A second call replaces the page.
    void open(QSize size = {400, 800}, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        auto *footer = new QPushButton(QStringLiteral("Done"));
        page = std::make_unique<ScanSessionPage>(
            app,
            ScanSessionPage::Inputs{.title = translator->tr(QStringLiteral("scan.sessionTitle")),
                                    .onDetect = nullptr,
                                    .onClose = [this] { ++closes; },
                                    .paused = false},
            items(), footer);
        showInWindow(*page, size, direction);
    }

    // A scan of the opener: the line's quantity rises, or a new line comes first.
    void scanned(const QString &id, const QString &name)
    {
        // A known id rises by one where it stands, and the return keeps it from being added a
        // second time.
        for (Line &line : lines) {
            if (line.id == id) {
                line.quantity += 1;
                page->setItems(items());
                return;
            }
        }
        lines.prepend({id, name, 1});
        page->setItems(items());
    }

    ScanSessionRow *row(const QString &id) { return page->rowFor(id); }

    QList<Line> lines;
    QList<double> typedQuantities;
    std::unique_ptr<ScanSessionPage> page;
    int closes = 0;
};

TEST_F(ScanSessionTest, AScannedRiseIsHighlightedNamedAndEndsAfterAWhile)
{
    lines = {{"a", "Black Tea", 1}, {"b", "Miniket Rice", 1}};
    open();
    // The list given on opening is the starting point, not a scan, so nothing is highlighted yet.
    EXPECT_FALSE(page->highlightId());
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("scanHintChip"))->isVisible());

    scanned("b", "Miniket Rice");
    EXPECT_EQ(page->highlightId(), QStringLiteral("b"));
    EXPECT_EQ(page->recentName(), QStringLiteral("Miniket Rice"));
    EXPECT_TRUE(row("b")->isHighlighted());
    EXPECT_FALSE(row("a")->isHighlighted());
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("scanRecentChip"))->isVisible());
    const int serial = page->recentSerial();

    // A new line from a second scan moves the highlight.
    scanned("c", "Soybean Oil");
    EXPECT_EQ(page->highlightId(), QStringLiteral("c"));
    EXPECT_EQ(page->recentSerial(), serial + 1);
    // The highlight ends by real time, not by the clock moved by hand, hence the wait with 500 ms
    // to spare.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !page->highlightId(); },
                                int(ScanSessionPage::kHighlightTime.count()) + 500));
    EXPECT_FALSE(page->recentName());
    EXPECT_FALSE(row("c")->isHighlighted());
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("scanHintChip"))->isVisible());
}

TEST_F(ScanSessionTest, ChangesMadeWithTheRowControlsAreNotHighlighted)
{
    lines = {{"a", "Black Tea", 2}, {"b", "Miniket Rice", 1}};
    open();
    QTest::mouseClick(row("a")->findChild<QToolButton *>(QStringLiteral("scanRowPlus")),
                      Qt::LeftButton);
    EXPECT_EQ(lines[0].quantity, 3);
    // The rise from 2 to 3 came from the page's own button and does not count; the one from 3 to 4
    // below comes from a scan and does.
    EXPECT_FALSE(page->highlightId());
    // The next update is judged on its own again.
    scanned("a", "Black Tea");
    EXPECT_EQ(page->highlightId(), QStringLiteral("a"));
}

TEST_F(ScanSessionTest, OneUpdateRaisingTwoItemsHighlightsTheFirstInListOrder)
{
    lines = {{"a", "Black Tea", 1}, {"b", "Miniket Rice", 1}};
    open();
    // A fall from 1 to 0.5 is no rise, which leaves b, going from 1 to 2, as the first candidate
    // ahead of the new line c.
    lines[0].quantity = 0.5;
    lines[1].quantity = 2;
    lines.append({"c", "Soybean Oil", 1});
    page->setItems(items());
    EXPECT_EQ(page->highlightId(), QStringLiteral("b"));
}

TEST_F(ScanSessionTest, AHighlightedRowFarDownIsScrolledToTheMiddle)
{
    // Row 25 has four more rows below it, which gives the list room to bring it up to the middle.
    for (int i = 0; i < 30; ++i)
        lines.append({QString::number(i), QStringLiteral("Item %1").arg(i), 1});
    open();
    scanned("25", "Item 25");
    QScrollArea *list = page->list();
    ScanSessionRow *shown = row("25");
    // The scroll is animated; a loaded machine may take longer than the animation's time.
    const auto offMiddle = [&] {
        // Distance from the row's centre to the viewport's centre, in viewport coordinates; above
        // zero the row is still too low.
        return shown->mapTo(list->viewport(), QPoint(0, shown->height() / 2)).y() -
               list->viewport()->height() / 2;
    };
    // The 2 px leave room for the halves lost in the integer divisions.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(offMiddle()) <= 2; }, 10000))
        << offMiddle() << " px from the middle";
}

TEST_F(ScanSessionTest, AnEmptyListSaysSoAndCountsNothing)
{
    open();
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("scanSessionEmpty"))->isVisible());
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("scanSessionCount"))->text(),
              QStringLiteral("0"));
    scanned("a", "Black Tea");
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("scanSessionEmpty"))->isVisible());
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("scanSessionCount"))->text(),
              QStringLiteral("1"));
    QTest::mouseClick(page->findChild<QToolButton *>(QStringLiteral("scanSessionClose")),
                      Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST(TypedQuantity, ReadsANumberAboveZeroToThreePlaces)
{
    const struct
    {
        const char *text;
        std::optional<double> quantity;
    } cases[] = {{"2.3456", 2.346},       {"2", 2},
                 {" 1,5 ", 1.5},          {"0", std::nullopt},
                 {"-1", std::nullopt},    {"abc", std::nullopt},
                 {"", std::nullopt},      {"inf", std::nullopt},
                 {"0.0004", std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TypedQuantity::parseQuantity(QString::fromLatin1(c.text)), c.quantity);
    }
}

TEST_F(ScanSessionTest, ATypedQuantityIsReportedOnceAndOnlyWhenItIsANumberAboveZero)
{
    lines = {{"a", "Black Tea", 1.25}};
    open();
    auto *quantity = row("a")->findChild<TypedQuantity *>();
    ASSERT_NE(quantity, nullptr);
    QTest::mouseClick(quantity->button(), Qt::LeftButton);
    ASSERT_TRUE(quantity->isTyping());
    EXPECT_EQ(quantity->field()->text(), QStringLiteral("1.25"));
    // The old text is selected, so the keys typed next replace it; otherwise they would be added
    // to 1.25.
    EXPECT_EQ(quantity->field()->selectedText(), QStringLiteral("1.25"));
    QTest::keyClicks(quantity->field(), QStringLiteral("2.3456"));
    QTest::keyClick(quantity->field(), Qt::Key_Return);
    // Return has already ended the typing. Moving the focus could end it a second time, which must
    // not report 2.346 again.
    page->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(typedQuantities, QList<double>{2.346});

    for (const QString &typed : {QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("x")}) {
        quantity = row("a")->findChild<TypedQuantity *>();
        QTest::mouseClick(quantity->button(), Qt::LeftButton);
        QTest::keyClicks(quantity->field(), typed);
        // Leaving the field ends the typing too.
        page->findChild<QToolButton *>(QStringLiteral("scanSessionClose"))->setFocus();
        QCoreApplication::processEvents();
        EXPECT_FALSE(quantity->isTyping());
    }
    // Still the single report of 2.346: the three refused texts added nothing.
    EXPECT_EQ(typedQuantities.size(), 1);
}

TEST_F(ScanSessionTest, Pictures)
{
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        useLanguage(language);
        const Qt::LayoutDirection direction =
            language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
        for (const QSize &size : {QSize(400, 800), QSize(1280, 720)}) {
            const QString suffix =
                QStringLiteral("-%1x%2-%3.png").arg(size.width()).arg(size.height()).arg(language);
            // Lines left from the round before would show up in the picture of the empty page.
            lines.clear();
            open(size, direction);
            saveCheckedPicture(*page, QStringLiteral("scan-session-empty") + suffix);
            lines = {{"a", "Miniket Rice 5 kg premium long grain", 2}, {"b", "Black Tea", 1}};
            page->setItems(items());
            // Comes after the first two lines, so the picture shows a highlighted new line at the
            // top of a filled list.
            scanned("c", "Soybean Oil");
            // The scroll to a highlighted row is animated, so the picture has to wait for it to
            // end.
            waitForSettledLayout(*page);
            saveCheckedPicture(*page, QStringLiteral("scan-session") + suffix);
        }
    }
}

} // namespace
