/*
 * Runs the day closing sheet against a fake backend: it loads the shop's day, works out the cash
 * the drawer should hold, compares it with the typed count and posts the result. The fixture signs
 * in an owner in Kolkata and sets the clock to a moment when the shop's date differs from the UTC
 * date. Tests call open() with the backend's answer first, because the helpers look widgets up by
 * object name in the sheet it creates. A day that is open, already closed or unreadable leads to
 * three different sets of widgets. The last tests show the sheet in its modal and in Arabic.
 */
#include "features/pos/widgets/day_close_sheet.h"

#include "core/i18n/translator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/toast_stack.h"
#include "support/checked_picture.h"
#include "support/startup_fixture.h"

#include "support/await.h"
#include "support/test_output.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

// Cash sales 1000, collections 300 and 34.56 spent: with no float the drawer should hold 1234.56.
const QByteArray kOpenDay = R"({"close": null, "suggestedOpeningFloat": 500,
    "breakdown": {"openingFloat": 999, "cashSales": 1000, "cashOnCredit": 0,
                  "cashCollections": "300", "cashExpenses": 20.44, "cashPurchases": 45,
                  "expectedCash": 1}})";

class DayCloseSheetTest : public StartupTest
{
protected:
    void SetUp() override
    {
        // The session has to be saved before start(), which brings the app up with this user, time
        // zone and currency. The zone decides the business date, the currency the rupee sign and
        // the digit grouping.
        UserInfo owner = user(QStringLiteral("u-1"));
        owner.organizationTimezone = QStringLiteral("Asia/Kolkata");
        owner.organizationCurrency = QStringLiteral("INR");
        saveSession(owner, {store(QStringLiteral("s1"))});
        start();
        // 01:30 on 2 January in the shop's zone, still the evening before in UTC.
        clock.advance(20h);
    }

    // Registers the answer before the sheet exists, since the sheet asks for the day by itself.
    // The wait uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot be
    // used in a function that returns one. A second call replaces the sheet.
    DayCloseSheet &open(const QByteArray &day)
    {
        backend.on("GET", QStringLiteral("/day-close"), fake::FakeResponse::json(day));
        sheet = std::make_unique<DayCloseSheet>(context());
        sheet->resize(400, 640);
        sheet->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return loaded(); }, 10000));
        return *sheet;
    }

    // Loading can end in three ways, each with a widget of its own: the count field for an open
    // day, the saved figures for a closed one, the error text for a failure. Waiting for the count
    // field alone would time out on the other two.
    bool loaded() const
    {
        return sheet->findChild<QLineEdit *>(QStringLiteral("dayCloseCount")) ||
               sheet->findChild<QLabel *>(QStringLiteral("savedexpected")) ||
               sheet->findChild<QLabel *>(QStringLiteral("dayCloseErrorText"));
    }

    // Null when the sheet has no such field, which is how a closed day is recognised. Tests that
    // type into a field need an open day.
    QLineEdit *field(const char *name) const
    {
        return sheet->findChild<QLineEdit *>(QString::fromLatin1(name));
    }

    // A missing label and an empty one both give an empty string, so an isEmpty() check also
    // covers a row that was never made.
    QString text(const char *name) const
    {
        const auto *label = sheet->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    // Sends real key presses, so the field's own input limits apply, which setText() would not
    // exercise in the same way. The field is cleared first, otherwise the digits would be added to
    // the last count.
    void typeCount(const QString &typed)
    {
        field("dayCloseCount")->clear();
        QTest::keyClicks(field("dayCloseCount"), typed);
    }

    // A hidden label may still hold its old text, so visibility is asked first. isVisibleTo()
    // looks at the label relative to the sheet and does not depend on the sheet being on screen.
    QString verdict() const
    {
        const auto *label = sheet->findChild<QLabel *>(QStringLiteral("dayCloseVerdict"));
        return label->isVisibleTo(sheet.get()) ? label->text() : QString();
    }

    // Reads the dynamic property that carries the state as a word: neutral, exact, short or over.
    QString cardState() const
    {
        return sheet->findChild<QWidget *>(QStringLiteral("dayCloseCountCard"))
            ->property("verdict")
            .toString();
    }

    QPushButton *saveButton() const
    {
        return sheet->findChild<QPushButton *>(QStringLiteral("dayCloseSave"));
    }

    // Without a toast stack there are no messages, so the result is an empty list.
    QStringList toasts() const
    {
        QStringList messages;
        if (ToastStack *stack = AppToast::stack())
            for (const ToastData &toast : stack->toasts())
                messages.append(toast.message);
        return messages;
    }

    std::unique_ptr<DayCloseSheet> sheet;
};

} // namespace

// The sheet must ask once, for 2 January: 20:00 UTC on the 1st plus 5:30 is 01:30 on the 2nd. Both
// bounds carry that shop date, from 00:00 to 23:59:59.999.
TEST_F(DayCloseSheetTest, AsksForTheShopDayAndListsItsCashMovements)
{
    open(kOpenDay);
    ASSERT_NE(field("dayCloseCount"), nullptr);
    const QList<fake::RecordedRequest> asked = backend.requestsTo("GET", "/day-close");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().rawQuery, "businessDate=2025-01-02&from=2025-01-02T00%3A00%3A00.000Z"
                                      "&to=2025-01-02T23%3A59%3A59.999Z");
    EXPECT_EQ(text("cashSales"), QStringLiteral("+ ₹1,000"));
    // The backend sends this amount as the string "300"; it has to be read like a number.
    EXPECT_EQ(text("cashCollections"), QStringLiteral("+ ₹300"));
    EXPECT_EQ(text("cashExpenses"), QStringLiteral("\u2212 ₹20.44"));
    EXPECT_TRUE(text("cashOnCredit").isEmpty()) << "no cash taken on credit: no row";
    // The backend's own float and expected cash are not the drawer's: only the typed float counts.
    EXPECT_EQ(field("dayCloseFloat")->placeholderText(), QStringLiteral("500"));
    // 1000 + 300 - 20.44 - 45 = 1234.56. The suggested float of 500 is only a placeholder and is
    // not added until somebody types it.
    EXPECT_EQ(text("dayCloseExpected"), QStringLiteral("₹1,234.56"));
    QTest::keyClicks(field("dayCloseFloat"), QStringLiteral("100"));
    // The typed float is added at once: 1234.56 + 100 = 1334.56.
    EXPECT_EQ(text("dayCloseExpected"), QStringLiteral("₹1,334.56"));
    saveCheckedPicture(*sheet, QStringLiteral("day-close-open.png"));
}

// The verdict is the count minus the expected 1234.56. For 1300 that is 65.44 over, for 1200 it is
// 34.56 short, and 1234.555 is only 0.005 off and counts as a match. The largest count gives
// 9999999 - 1234.56 = 9998764.44, shown with Indian grouping.
TEST_F(DayCloseSheetTest, TheVerdictFollowsTheCountToTheCent)
{
    open(kOpenDay);
    EXPECT_EQ(cardState(), QStringLiteral("neutral"));
    // An empty count is not a count of 0: it gives no verdict and cannot be saved. Text that is no
    // number does count as 0 and can be saved.
    EXPECT_FALSE(saveButton()->isEnabled());
    const struct
    {
        const char *typed;
        const char *state;
        const char *verdict;
    } cases[] = {
        {"1234.56", "exact", "Drawer matches"},
        {"1234.555", "exact", "Drawer matches"}, // less than a cent off
        {"1200", "short", "Short by ₹34.56"},
        {"1300", "over", "Over by ₹65.44"},
        {"abc", "short", "Short by ₹1,234.56"}, // not a number counts as nothing counted
        {"9999999", "over", "Over by ₹99,98,764.44"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typeCount(QString::fromUtf8(c.typed));
        EXPECT_EQ(cardState(), QString::fromLatin1(c.state));
        EXPECT_EQ(verdict(), QString::fromUtf8(c.verdict));
        EXPECT_TRUE(saveButton()->isEnabled());
    }
    QCoreApplication::processEvents();
    saveCheckedPicture(*sheet, QStringLiteral("day-close-over.png"));

    // One digit more is refused as typed.
    QTest::keyClick(field("dayCloseCount"), Qt::Key_0);
    // Works on the 9999999 left by the last case, so that case has to stay last. The refused digit
    // must change neither the text nor the cursor position.
    EXPECT_EQ(field("dayCloseCount")->text(), QStringLiteral("9999999"));
    EXPECT_EQ(field("dayCloseCount")->cursorPosition(), 7);

    field("dayCloseCount")->clear();
    EXPECT_EQ(cardState(), QStringLiteral("neutral"));
    EXPECT_TRUE(verdict().isEmpty());
    EXPECT_FALSE(saveButton()->isEnabled());
}

// Enter reaches the sheet only when no field has the focus, so finishing an amount with Enter does
// not close the day by accident. The amounts are sent as typed, 10.125 and 1200.005, without
// rounding to cents.
TEST_F(DayCloseSheetTest, EnterSavesOnlyFromTheSheetAndSendsTheTypedAmounts)
{
    backend.on("POST", QStringLiteral("/day-close"),
               fake::FakeResponse::json(R"({"id": "c1", "countedCash": 1200.005})"));
    open(kOpenDay);
    QSignalSpy closing(sheet.get(), &DayCloseSheet::closeRequested);
    QTest::keyClicks(field("dayCloseFloat"), QStringLiteral("10.125"));
    typeCount(QStringLiteral("1200.005"));
    field("dayCloseCount")->setFocus();
    QTest::keyClick(field("dayCloseCount"), Qt::Key_Return);
    // That nothing was sent cannot be waited for. The marker is a later request: once it is
    // answered, an earlier save would have shown up in the backend's list.
    sendMarkerRequest(*context().api);
    EXPECT_TRUE(backend.requestsTo("POST", "/day-close").isEmpty()) << "Enter in a field";

    sheet->setFocus();
    QTest::keyClick(sheet.get(), Qt::Key_Enter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.count() == 1; }, 5000));
    const QList<fake::RecordedRequest> sent = backend.requestsTo("POST", "/day-close");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().body,
              QByteArray(R"({"businessDate":"2025-01-02","from":"2025-01-02T00:00:00.000Z",)"
                         R"("to":"2025-01-02T23:59:59.999Z","openingFloat":10.125,)"
                         R"("countedCash":1200.005})"));
    EXPECT_TRUE(toasts().contains(QStringLiteral("Day closed")));
}

// The backend's message is empty, yet a toast must appear. The sheet stays open with the count in
// place, and the button has its normal text and works again.
TEST_F(DayCloseSheetTest, AFailedSaveKeepsTheCountForAnotherTry)
{
    backend.on("POST", QStringLiteral("/day-close"),
               fake::FakeResponse::error(500, QStringLiteral("X"), QStringLiteral("")));
    open(kOpenDay);
    QSignalSpy closing(sheet.get(), &DayCloseSheet::closeRequested);
    typeCount(QStringLiteral("1234.56"));
    // Calls save() directly and waits for its end, so the checks below see the state after the
    // failure and not a save still running.
    await(sheet->save());
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(field("dayCloseCount")->text(), QStringLiteral("1234.56"));
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_EQ(saveButton()->text(), QStringLiteral("Close the day"));
    EXPECT_FALSE(toasts().isEmpty());
}

// The figures come from the saved closing, as the breakdown is empty: 1200 - 1234.56 = -34.56.
// With no count field and a hidden button, Enter on the sheet must not post either.
TEST_F(DayCloseSheetTest, AClosedDayShowsItsFiguresAndNothingToEdit)
{
    open(R"({"close": {"id": "c1", "expectedCash": 1234.56, "countedCash": 1200,
             "difference": -34.56, "userName": "Rafi"}, "breakdown": {}})");
    EXPECT_EQ(text("savedexpected"), QStringLiteral("₹1,234.56"));
    // The minus here is the plain hyphen, unlike the U+2212 sign in front of the expense row of an
    // open day.
    EXPECT_EQ(text("saveddifference"), QStringLiteral("-₹34.56"));
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("saveddifference"))
                  ->property("movement")
                  .toString(),
              QStringLiteral("out"));
    EXPECT_EQ(text("dayCloseClosedBy"), QStringLiteral("Rafi"));
    EXPECT_EQ(field("dayCloseCount"), nullptr);
    EXPECT_FALSE(saveButton()->isVisibleTo(sheet.get()));
    sheet->setFocus();
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    sendMarkerRequest(*context().api);
    EXPECT_TRUE(backend.requestsTo("POST", "/day-close").isEmpty());
    saveCheckedPicture(*sheet, QStringLiteral("day-close-closed.png"));
}

TEST_F(DayCloseSheetTest, ALoadFailureIsWordedAndOffersNoSave)
{
    // The answer is valid JSON with a number where an object belongs. That has to end as a load
    // failure too, not as a day full of zeros.
    open(R"({"breakdown": 12})");
    EXPECT_FALSE(text("dayCloseErrorText").isEmpty());
    EXPECT_FALSE(saveButton()->isVisibleTo(sheet.get()));
}

TEST_F(DayCloseSheetTest, ADialogFrom640AndABottomSheetBelow)
{
    backend.on("GET", QStringLiteral("/day-close"), fake::FakeResponse::json(kOpenDay));
    // 640 is the first width that gives a dialog and 639 the last that gives a bottom sheet.
    for (const int width : {640, 639}) {
        SCOPED_TRACE(width);
        root->resize(width, 800);
        QCoreApplication::processEvents();
        // The task ends when the sheet is closed, so it is kept and awaited only after Escape.
        // Awaiting it here would block, as nobody would close the sheet.
        QCoro::Task<> closed = showDayCloseSheet(root.get(), context());
        ModalSheet *modal = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The assignment is meant: the wait ends when the modal is found, and the pointer
                // is kept for the checks below.
                return (modal = root->findChild<ModalSheet *>(QStringLiteral("dayCloseModal")));
            },
            2000));
        EXPECT_EQ(modal->isDialog(), width >= 640);
        EXPECT_LE(modal->panel()->width(), width >= 640 ? 400 : width);
        auto *form = modal->findChild<DayCloseSheet *>();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form->findChild<QLineEdit *>(QStringLiteral("dayCloseCount")); }, 5000));
        // The panel grows with what it loaded: all of it shows without scrolling.
        const QScrollBar *bar = form->findChild<QScrollArea *>()->verticalScrollBar();
        (void)QTest::qWaitFor([&] { return bar->maximum() == 0; }, 5000);
        EXPECT_EQ(bar->maximum(), 0);
        if (width == 639)
            saveCheckedPicture(*modal, QStringLiteral("day-close-phone.png"));
        QTest::keyClick(modal->findChild<DayCloseSheet *>(), Qt::Key_Escape);
        // The modal has to be gone before the next width, or findChild() could return the old one.
        await(std::move(closed));
        QCoreApplication::processEvents();
    }
}

TEST_F(DayCloseSheetTest, ArabicLaysTheSheetOutRightToLeft)
{
    // The language is set before open(), so the sheet is built in Arabic from the start.
    context().translator->setLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    open(kOpenDay);
    typeCount(QStringLiteral("1200"));
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
    QCoreApplication::processEvents();
    saveCheckedPicture(*sheet, QStringLiteral("day-close-ar.png"));
}
