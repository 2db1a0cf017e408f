// The expense book through its real screen, against the dev server's expense book.
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/screens/expenses_screen.h"
#include "features/expenses/widgets/category_manager.h"
#include "features/expenses/widgets/category_picker.h"
#include "features/expenses/widgets/expense_card.h"
#include "features/expenses/widgets/expense_form_sheet.h"

#include "core/i18n/translator.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/toast_card.h"
#include "core/widgets/toast_stack.h"
#include "demo_expenses.h"
#include "domain/instant.h"
#include "support/await.h"
#include "support/checked_picture.h"
#include "support/session_fixture.h"
#include "support/settled_layout.h"
#include "support/startup_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

// 18 December 2024, 06:00 UTC: 11:30 on the shop's clock in Asia/Kolkata.
const Instant kShopMorning = instantFromUtcFields({2024, 12, 18, 6, 0, 0, 0});

// Each test runs the real ExpensesScreen against the in-process backend filled with the demo
// expenses of store s1. A test first saves a session, then calls open, which starts the app,
// builds the screen and waits for its data. Only then do cards, find and click have anything to
// work on.
class ExpensesScreenTest : public StartupTest
{
protected:
    ExpensesScreenTest()
    {
        // The app and the demo data keep separate clocks, so both are set to the same instant.
        // 06:00 UTC plus 19800 seconds gives 11:30 on 18 December; were the two to differ, the
        // counts for today and for the month would no longer match.
        clock.set(kShopMorning);
        const fake::DemoClock shopClock(
            [] { return QDateTime(QDate(2024, 12, 18), QTime(6, 0), Qt::UTC); }, 19800);
        fake::DemoExpenses(QStringLiteral("s1"), shopClock).install(backend);
    }

    // Builds a fresh screen and returns it once its first load is in. The session must be saved
    // before the first call, because that call starts the app. The returned reference lasts until
    // screen is reset or open is called again.
    ExpensesScreen &open(int width, int height, const QString &language = QStringLiteral("en"))
    {
        // A test may open several screens in turn, but the app is started only for the first.
        if (!root)
            start();
        // The language is set before the screen is built, so its first layout already has the
        // right texts and direction.
        context().translator->setLanguage(language);
        // The assignment builds the new screen before it destroys the old one. Tests that open
        // twice therefore reset screen first, so that two never live side by side.
        screen = std::make_unique<ExpensesScreen>(context(), app().router());
        screen->resize(width, height);
        screen->show();
        // EXPECT rather than ASSERT, since an ASSERT returns without a value and this function has
        // to return a reference. After a timeout the test goes on with an unsettled screen.
        EXPECT_TRUE(QTest::qWaitFor([this] { return settled(); }, 5000));
        QCoreApplication::processEvents();
        return *screen;
    }

    // The list, the categories and the month's summary are each tested, as the end of loading
    // alone does not show that all three are there. A backend without categories would never count
    // as settled. The screen must exist.
    bool settled() const
    {
        const ExpensesProvider &book = screen->provider();
        return book.loaded() && !book.loading() && !book.categories().isEmpty() &&
               book.monthSummary().has_value();
    }

    // Searches the whole object tree, so a replaced card counts until it has really left the tree.
    // The order is that of the tree, not of the rows on screen; a test that needs the rows in
    // order reads the list's layout instead.
    QList<ExpenseCard *> cards() const { return screen->findChildren<ExpenseCard *>(); }

    // Gives the first child of that type and object name, or null when there is none. Since
    // redraws can replace widgets, look one up again after a change instead of keeping the
    // pointer.
    template <typename T>
    T *find(const QString &name) const
    {
        return screen->findChild<T *>(name);
    }

    // Clicks the middle of the named button and lets the queued events run. A missing button fails
    // the test but leaves only this helper, so the caller's next lines still run and must check
    // what they find.
    void click(const QString &name)
    {
        auto *button = find<QPushButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Reads the newest request recorded for that method and path. At least one must have arrived,
    // because last() may not be called on an empty list; wait for the request first. A body that
    // is no JSON object gives an empty object.
    QJsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        return QJsonDocument::fromJson(backend.requestsTo(method, path).last().body).object();
    }

    // Being a member of the derived class, it is destroyed before the members of StartupTest, on
    // whose context and router it was built.
    std::unique_ptr<ExpensesScreen> screen;
};

// Runs each of three languages in a wide and a narrow window and repeats the same counts, so that
// neither the width nor the language changes what is listed.
TEST_F(ExpensesScreenTest, ShowsTheMonthWithItsTotalsAtEverySizeAndLanguage)
{
    saveOwnerSession();
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        SCOPED_TRACE(std::to_string(width) + language);
        screen.reset();
        open(width, height, QString::fromLatin1(language));
        // December's five expenses; November's repair stays out of the month.
        EXPECT_EQ(cards().size(), 5);
        EXPECT_EQ(screen->provider().monthSummary()->count, 5);
        // Two of the month's five expenses fall on 18 December, the day both clocks are set to.
        EXPECT_EQ(screen->provider().todaySummary()->count, 2);
        // The owner gets one delete button for each card; a cashier's screen has none.
        EXPECT_EQ(screen->findChildren<QPushButton *>(QStringLiteral("expenseDelete")).size(), 5);
        saveCheckedPicture(*screen, QStringLiteral("expenses-%1-%2.png").arg(width).arg(language));

        click(QStringLiteral("expensesCategories"));
        auto *manager = screen->findChild<CategoryManagerDialog *>();
        ASSERT_TRUE(manager);
        // The dialog loads its categories by itself after it opens, so its list is read only once
        // that load is over.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->loading(); }, 5000));
        // All six are listed here, the archived one included, while the picker offers only five of
        // them.
        EXPECT_EQ(manager->categories().size(), 6);
        saveCheckedPicture(*screen,
                           QStringLiteral("expense-categories-%1-%2.png").arg(width).arg(language));
        // The manager is closed before the next round destroys the screen beneath it.
        QTest::keyClick(manager, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
}

// The form in Arabic: right to left, its texts translated, the day written as every date of the
// program outside Bengali.
TEST_F(ExpensesScreenTest, TheFormInArabic)
{
    saveOwnerSession();
    open(1280, 720, QStringLiteral("ar"));
    click(QStringLiteral("expensesAdd"));
    auto *form = screen->findChild<ExpenseFormPanel *>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->layoutDirection(), Qt::RightToLeft);
    // The text starts with U+200E, the left-to-right mark, which keeps day, month and year in that
    // order inside a right-to-left layout.
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("expenseDateField"))->text(),
              QStringLiteral("\u200E18 Dec 2024"))
        << "the day before its month, from the right as from the left";
    // The day is told by a calendar, not a clock.
    auto *date = form->findChild<QPushButton *>(QStringLiteral("expenseDateField"));
    // Icons cannot be compared directly, so both are drawn at 18 pixels in the button's text
    // colour and their images are compared.
    EXPECT_EQ(
        date->icon().pixmap(18, 18).toImage(),
        IconView::toIcon(AppIcons::calendarToday, 18, date->palette().color(QPalette::ButtonText))
            .pixmap(18, 18)
            .toImage());
    saveCheckedPicture(*screen, QStringLiteral("expense-form-1280-ar.png"));
    context().translator->setLanguage(QStringLiteral("en"));
}

// A tap outside or Escape leaves a clean form at once and a dirty one only through the discard
// question.
TEST_F(ExpensesScreenTest, LeavingADirtyFormAsksTheDiscardQuestion)
{
    saveOwnerSession();
    open(1280, 720);
    // Climbs from the form through its parents to the ModalSheet that holds it, and gives null if
    // there is none.
    const auto sheetOf = [](QWidget *form) {
        QWidget *sheet = form;
        while (sheet && !qobject_cast<ModalSheet *>(sheet))
            sheet = sheet->parentWidget();
        return sheet;
    };
    for (const bool byTap : {true, false}) {
        SCOPED_TRACE(byTap ? "tap outside" : "Escape");
        // Tries to leave the form in the way this round tests. Whether the form really goes is
        // left to the caller, since its deletion may come later.
        const auto leave = [&](QWidget *form) {
            if (byTap) {
                QWidget *sheet = sheetOf(form);
                ASSERT_TRUE(sheet);
                // The point (4, 4) lies in the corner of the sheet, outside the form placed on it,
                // so the click counts as a tap beside the form.
                QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(4, 4));
            } else {
                // The key goes to the amount field, where a user would be typing, so Escape has to
                // work from inside an input as well.
                QTest::keyClick(form->findChild<QLineEdit *>(QStringLiteral("expenseAmountField")),
                                Qt::Key_Escape);
            }
            QCoreApplication::processEvents();
        };
        // The QPointer turns null when the form is deleted, which is how the waits below notice
        // that it closed. findChild takes the first form it meets, so an earlier one must be gone
        // before this is called again.
        const auto openForm = [&] {
            click(QStringLiteral("expensesAdd"));
            return QPointer<ExpenseFormPanel>(screen->findChild<ExpenseFormPanel *>());
        };

        QPointer<ExpenseFormPanel> form = openForm();
        ASSERT_TRUE(form);
        leave(form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 3000)) << "a clean form";

        form = openForm();
        ASSERT_TRUE(form);
        QTest::keyClicks(form->findChild<QLineEdit *>(QStringLiteral("expenseAmountField")),
                         QStringLiteral("40"));
        // The answer is laid down before the question comes up, so no dialog has to be operated by
        // hand. Asking the question uses the answer up.
        ConfirmationDialog::setNextAnswer(false);
        leave(form);
        // The check is whether an answer is still waiting, not what it says: an optional that
        // holds false counts as true here. An empty one means the question took it.
        EXPECT_FALSE(ConfirmationDialog::takeNextAnswer()) << "the question was asked";
        // Processing events does not by itself carry out every pending deleteLater. Sending those
        // events now makes sure that a form already marked for deletion would be null at the next
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(form.isNull()) << "keep editing stays in the form";

        ConfirmationDialog::setNextAnswer(true);
        leave(form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 3000)) << "discarded";
    }
    // Amounts were typed in both rounds, yet nothing may reach the backend, as no form was saved.
    EXPECT_TRUE(backend.requestsTo("POST", "/expenses").isEmpty());
}

// Narrow windows put the custom range on its own line under the presets; desktop windows have
// the refresh beside the search.
TEST_F(ExpensesScreenTest, TheCustomRangeAndTheRefreshStandWhereTheWidthPutsThem)
{
    saveOwnerSession();
    open(400, 800);
    // In the narrow window the button is absent altogether, not merely hidden.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("expensesRefresh")));
    screen->provider().applyCustomRange(QStringLiteral("2024-12-01"), QStringLiteral("2024-12-10"));
    QWidget *range = nullptr;
    // The button appears only after the range is applied, so it is looked up again at each try and
    // the last one found is kept in range.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            range = find<QPushButton>(QStringLiteral("expensesCustomRange"));
            return range && range->isVisible();
        },
        3000));
    const QWidget *presets = find<QScrollArea>(QStringLiteral("expensesPresets"));
    EXPECT_FALSE(presets->isAncestorOf(range));
    // Both positions are mapped to the screen, because the two widgets have different parents. The
    // top of the range must not lie above the bottom edge of the presets.
    EXPECT_GE(range->mapTo(screen.get(), QPoint()).y(),
              presets->mapTo(screen.get(), QPoint(0, presets->height())).y());
    saveCheckedPicture(*screen, QStringLiteral("expenses-custom-400-en.png"));

    screen.reset();
    open(1280, 720);
    QWidget *refresh = find<QWidget>(QStringLiteral("expensesRefresh"));
    ASSERT_TRUE(refresh);
    EXPECT_TRUE(refresh->isVisible());
    // In the filter row, level with the search.
    const QWidget *search = find<QWidget>(QStringLiteral("expensesSearch"));
    // The centres are compared rather than the tops, so the two may differ in height and still be
    // level.
    EXPECT_EQ(refresh->mapTo(screen.get(), refresh->rect().center()).y(),
              search->mapTo(screen.get(), search->rect().center()).y());
}

// Follows one session through add, edit and delete, with each step building on the list the last
// one left: five cards, then six, then five again.
TEST_F(ExpensesScreenTest, RecordsEditsAndDeletesAnExpenseThroughTheForm)
{
    saveOwnerSession();
    open(1280, 720);
    click(QStringLiteral("expensesAdd"));
    auto *form = screen->findChild<ExpenseFormPanel *>();
    ASSERT_TRUE(form);
    auto *amount = form->findChild<QLineEdit *>(QStringLiteral("expenseAmountField"));
    // The keys are typed one by one, so the field's own limits apply. The third decimal is refused
    // rather than rounded: 12.345 stays at 12.34.
    QTest::keyClicks(amount, QStringLiteral("12.345"));
    EXPECT_EQ(amount->text(), QStringLiteral("12.34"));
    form->findChild<QPlainTextEdit *>(QStringLiteral("expenseNotesField"))
        ->setPlainText(QStringLiteral("  Printer paper "));
    // Today on the shop's clock, its year written out.
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("expenseDateField"))->text(),
              QStringLiteral("\u200E18 Dec 2024"));
    saveCheckedPicture(*screen, QStringLiteral("expense-form-1280-en.png"));
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("expenseSave")),
                      Qt::LeftButton);

    // The new expense takes the outbox road: sent once, with its sync id, and then listed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards().size() == 6; }, 10000));
    // Must hold before lastBody is called, and also shows that the expense was not sent twice.
    ASSERT_EQ(backend.requestsTo("POST", "/expenses").size(), 1);
    const QJsonObject sent = lastBody("POST", "/expenses");
    EXPECT_EQ(sent["amount"].toDouble(), 12.34);
    // The test never picks a category, so this is the one the form starts with.
    EXPECT_EQ(sent["categoryId"].toString(), QStringLiteral("cat-rent"));
    // The spaces typed around the notes are cut off before sending.
    EXPECT_EQ(sent["notes"].toString(), QStringLiteral("Printer paper"));
    EXPECT_FALSE(sent["offlineSyncId"].toString().isEmpty());
    // Left on today, it carries the shop's present moment.
    EXPECT_EQ(sent["expenseDate"].toString(), QStringLiteral("2024-12-18T11:30:00.000Z"));

    // Clearing the notes of an expense is saved.
    auto *tea = find<ExpenseCard>(QStringLiteral("expenseCard_exp-1"));
    ASSERT_TRUE(tea);
    QTest::mouseClick(tea, Qt::LeftButton);
    // The first form may still wait for its deletion: the edit is the one that shows, once it
    // is laid out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            form = nullptr;
            for (auto *each : screen->findChildren<ExpenseFormPanel *>()) {
                if (each->isVisible() && each != form)
                    form = each;
            }
            auto *save =
                form ? form->findChild<QPushButton *>(QStringLiteral("expenseSave")) : nullptr;
            return save && save->isVisible() && save->height() > 0;
        },
        5000));
    form->findChild<QPlainTextEdit *>(QStringLiteral("expenseNotesField"))->clear();
    ASSERT_TRUE(form->isDirty());
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("expenseSave")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !backend.requestsTo("PUT", "/expenses/exp-1").isEmpty(); }, 5000));
    const QJsonObject edited = lastBody("PUT", "/expenses/exp-1");
    // The key itself must be there. Reading a missing key also gives an empty string, so the next
    // check alone could not tell cleared notes from notes left out.
    ASSERT_TRUE(edited.contains("notes"));
    EXPECT_EQ(edited["notes"].toString(), QString());
    // An untouched day keeps the stored text exactly.
    EXPECT_EQ(edited["expenseDate"].toString(), QStringLiteral("2024-12-18T11:30:00.000Z"));

    // The edit is followed by a reload that can replace cards, so the next card is looked up only
    // after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->provider().loading(); }, 5000));
    auto *fuel = find<ExpenseCard>(QStringLiteral("expenseCard_exp-2"));
    ASSERT_TRUE(fuel);
    // The answer has to be waiting before the click, since the click is what brings up the
    // question.
    ConfirmationDialog::setNextAnswer(true);
    QTest::mouseClick(fuel->findChild<QPushButton *>(QStringLiteral("expenseDelete")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards().size() == 5; }, 5000));
    EXPECT_EQ(backend.requestsTo("DELETE", "/expenses/exp-2").size(), 1);
}

// A reload that changes one expense of the page draws that expense's card again and keeps the
// others.
TEST_F(ExpensesScreenTest, AnEditedExpenseRedrawsOnlyItsOwnCard)
{
    saveOwnerSession();
    open(1280, 720);
    ExpensesProvider &book = screen->provider();
    // Reads the cards from the list's layout, which gives them in row order and leaves out cards
    // already taken from the list. An item that is no ExpenseCard shows up as null, which the
    // check below rules out.
    const auto listed = [this] {
        QList<ExpenseCard *> shown;
        QLayout *list = find<QWidget>(QStringLiteral("expensesList"))->layout();
        for (int at = 0; at < list->count(); ++at)
            shown.append(qobject_cast<ExpenseCard *>(list->itemAt(at)->widget()));
        return shown;
    };
    const QList<ExpenseCard *> before = listed();
    ASSERT_EQ(before.size(), 5);
    ASSERT_FALSE(before.contains(nullptr));
    // A copy, because the update reloads the list and a reference into the old one could then
    // dangle.
    const Expense edited = book.expenses().at(1);
    // Goes straight through the provider, without the form. The other fields are passed on as they
    // were, so the amount is the one thing that changes.
    ASSERT_TRUE(await(book.updateExpense(edited.id, {.categoryId = edited.categoryId,
                                                     .amount = edited.amount + 1,
                                                     .notes = edited.notes.value_or(QString()),
                                                     .expenseDate = edited.expenseDate})));

    const QList<ExpenseCard *> after = listed();
    ASSERT_EQ(after.size(), 5);
    ASSERT_EQ(book.expenses().at(1).id, edited.id);
    // The same pointer in the same row means that the card was kept and not built again with equal
    // contents.
    for (int row : {0, 2, 3, 4})
        EXPECT_EQ(after.at(row), before.at(row)) << row;
    ASSERT_NE(after.at(1), nullptr);
    EXPECT_NE(after.at(1), before.at(1));
    // The amount is shown with U+2212, the true minus sign, in front, so a plain hyphen would not
    // match.
    EXPECT_EQ(after.at(1)->findChild<QLabel *>(QStringLiteral("expenseAmount"))->text(),
              QChar(0x2212) + formatMoney(edited.amount + 1, *context().format));
    // Counts the whole tree and not just the layout, so an old card taken from the list but still
    // alive would make six.
    EXPECT_EQ(cards().size(), 5) << "the old card went";
}

TEST_F(ExpensesScreenTest, TheFilterPanelOpensOnAWideWindowAndClearingClosesIt)
{
    saveOwnerSession();
    open(1280, 720);
    ExpensesProvider &book = screen->provider();
    // The closed panel exists but is hidden, while the button for clearing filters is not there at
    // all until a filter is set. That is why one is tested for visibility and the other for null.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("expensesFilterPanel"))->isVisible());
    EXPECT_EQ(find<QPushButton>(QStringLiteral("expensesClearFilters")), nullptr);
    click(QStringLiteral("expensesFiltersToggle"));
    ASSERT_TRUE(find<QWidget>(QStringLiteral("expensesFilterPanel"))->isVisible());
    click(QStringLiteral("expensesCategory_cat-rent"));
    EXPECT_EQ(book.categoryFilter(), QStringLiteral("cat-rent"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find<QPushButton>(QStringLiteral("expensesClearFilters")); }, 3000));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("expensesFilterPanel"))->isVisible())
        << "a chosen filter keeps the panel open";

    click(QStringLiteral("expensesClearFilters"));
    // ALL is the value that stands for no category filter.
    EXPECT_EQ(book.categoryFilter(), QStringLiteral("ALL"));
    // Clearing the filters closes the panel too, which the toggle shows by being unchecked. It is
    // looked up at each try, as a redraw may have replaced it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto *toggle = find<QPushButton>(QStringLiteral("expensesFiltersToggle"));
            return toggle && toggle->isVisible() && !toggle->isChecked();
        },
        3000));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("expensesFilterPanel"))->isVisible());
    EXPECT_EQ(find<QPushButton>(QStringLiteral("expensesClearFilters")), nullptr);
}

// The preset row is drawn again whenever the list or its filters change; it keeps its pills and
// the one stretch after them however often that is.
TEST_F(ExpensesScreenTest, ThePresetRowKeepsOneStretchAcrossRedraws)
{
    saveOwnerSession();
    open(1280, 720);
    ExpensesProvider &book = screen->provider();
    // Opening and closing the panel, and then choosing a preset, makes the row redraw several
    // times before its items are counted.
    click(QStringLiteral("expensesFiltersToggle"));
    click(QStringLiteral("expensesFiltersToggle"));
    click(QStringLiteral("expensesPreset_week"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return book.preset() == u"week" && book.loaded() && !book.loading(); }, 5000));

    const QLayout *row = find<QScrollArea>(QStringLiteral("expensesPresets"))->widget()->layout();
    int stretches = 0;
    int pills = 0;
    // A layout item holds either a widget or a spacer. A redraw that left old items behind would
    // raise one of the two counts.
    for (int at = 0; at < row->count(); ++at) {
        stretches += row->itemAt(at)->spacerItem() ? 1 : 0;
        pills += row->itemAt(at)->widget() ? 1 : 0;
    }
    EXPECT_EQ(stretches, 1);
    EXPECT_EQ(pills, ExpensesProvider::presets().size());
}

TEST_F(ExpensesScreenTest, TheNewestFilterWinsOverALateAnswer)
{
    saveOwnerSession();
    open(1280, 720);
    ExpensesProvider &book = screen->provider();
    // Holds back one answer only, by 700 milliseconds. The year's request uses the fault up, so
    // the request for today is answered at once and overtakes it.
    fake::Fault slow = fake::Fault::delayed(std::chrono::milliseconds(700));
    slow.count = 1;
    backend.fault("GET", "/expenses", slow);
    book.setPreset(QStringLiteral("year"));
    // The year's answer is held up at the backend before the next filter is chosen.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return backend.faultsApplied("GET", "/expenses") == 1; }, 5000));
    book.setPreset(QStringLiteral("today"));
    // By now the answer for today has come, while the one for the year may still be held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !book.loading(); }, 5000));
    // Once the backend's hold is over, the late answer is in by the time a later request is.
    waitOutTimersOf(slow.delay);
    sendMarkerRequest(*context().api);
    // Today has two expenses. Had the late answer for the year been taken, December's five at
    // least would be back in the list.
    EXPECT_EQ(book.expenses().size(), 2);
    EXPECT_EQ(cards().size(), 2);
}

TEST_F(ExpensesScreenTest, ACashierCreatesACategoryOnlyFromThePicker)
{
    // The role is set both as the single role and in the list of roles, so that the two agree.
    UserInfo cashier = user(QStringLiteral("u-2"));
    cashier.role = Role::cashier;
    cashier.setRoles({Role::cashier});
    saveSession(cashier, {store(QStringLiteral("s1"))});
    open(1280, 720);
    // A cashier records and edits expenses but deletes none.
    EXPECT_TRUE(screen->findChildren<QPushButton *>(QStringLiteral("expenseDelete")).isEmpty());
    click(QStringLiteral("expensesAdd"));
    auto *form = screen->findChild<ExpenseFormPanel *>();
    ASSERT_TRUE(form);
    auto *field = form->findChild<CategoryPickerField *>();
    QTest::mouseClick(field, Qt::LeftButton);
    auto *picker = screen->findChild<CategoryPickerDialog *>();
    ASSERT_TRUE(picker);
    // Archived categories are never offered; a search matches the translated and stored names.
    EXPECT_EQ(picker->filtered().size(), 5);
    // The search ignores the spaces around the text and its case, so this finds a single category.
    picker->findChild<QLineEdit *>(QStringLiteral("categoryPickerSearch"))
        ->setText(QStringLiteral("  TEA "));
    EXPECT_EQ(picker->filtered().size(), 1);

    // The picker offers every user a new category, which the form then holds.
    QSignalSpy chosen(field, &CategoryPickerField::chosen);
    auto *add = picker->findChild<QPushButton *>(QStringLiteral("categoryPickerAdd"));
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    QWidget *editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (editor = screen->findChild<QWidget *>(QStringLiteral("categoryEditor"))); },
        3000));
    QTest::keyClicks(editor->findChild<QLineEdit *>(QStringLiteral("categoryName")),
                     QStringLiteral("Ice"));
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("categorySave")),
                      Qt::LeftButton);
    // One signal means that the category was created and chosen in the form, so its request has
    // been recorded by the time the body is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.size() == 1; }, 5000));
    EXPECT_EQ(lastBody("POST", "/expense-categories").value(u"name").toString(), u"Ice");
}

// The picker marks the form's category: its row tinted and ringed, its name in the accent.
TEST_F(ExpensesScreenTest, ThePickerMarksTheChosenCategory)
{
    saveOwnerSession();
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        open(1280, 720, QString::fromLatin1(language));
        click(QStringLiteral("expensesAdd"));
        auto *field = screen->findChild<CategoryPickerField *>();
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton);
        CategoryPickerDialog *picker = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (picker = screen->findChild<CategoryPickerDialog *>()) != nullptr; },
            3000));
        // The dialog has other labels as well, so the rows' names are told apart by their
        // categoryRowName property. A label without it reads as false and is passed over.
        const QList<QLabel *> names = picker->findChildren<QLabel *>();
        int accented = 0;
        for (const QLabel *name : names) {
            if (name->property("categoryRowName").toBool())
                accented += name->palette().color(QPalette::WindowText).rgb() == AppColors::primary;
        }
        EXPECT_EQ(accented, 1) << "only the chosen category's name";
        saveCheckedPicture(
            *screen,
            QStringLiteral("category-picker-1280-%1.png").arg(QString::fromLatin1(language)));
        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("categoryPickerClose")),
                          Qt::LeftButton);
        // Takes the form down with the screen, so the next language starts from a new one.
        screen.reset();
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

TEST_F(ExpensesScreenTest, ArchivingACategoryInUseWarnsAndAsksNothing)
{
    saveOwnerSession();
    open(1280, 720);
    click(QStringLiteral("expensesCategories"));
    auto *manager = screen->findChild<CategoryManagerDialog *>();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->loading(); }, 5000));
    QWidget *rent = manager->findChild<QWidget *>(QStringLiteral("categoryRow_cat-rent"));
    ASSERT_TRUE(rent);
    // An answer left waiting would show that a question was asked; none is.
    ConfirmationDialog::setNextAnswer(false);
    QTest::mouseClick(rent->findChild<QPushButton *>(QStringLiteral("categoryArchive")),
                      Qt::LeftButton);
    // Archiving is sent as a DELETE of the category, and it goes out even though the category is
    // in use.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !backend.requestsTo("DELETE", "/expense-categories/cat-rent").isEmpty(); },
        5000));
    // The answer laid down above is still waiting, which proves that no question took it.
    EXPECT_TRUE(ConfirmationDialog::takeNextAnswer().has_value());
    QStringList toasts;
    ASSERT_TRUE(AppToast::stack());
    for (const ToastData &toast : AppToast::stack()->toasts())
        toasts.append(toast.message);
    EXPECT_TRUE(
        toasts.contains(context().translator->tr(QStringLiteral("expenses.archiveWarning"))))
        << toasts.join(u'|').toStdString();
    // It comes back from the reload marked archived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const ExpenseCategory &category : manager->categories()) {
                if (category.id == u"cat-rent")
                    return category.isArchived;
            }
            return false;
        },
        5000));
    // The archive toggle stands full width between the active rows and the archived ones.
    QPushButton *toggle = nullptr;
    // The archived row leaves the dialog while its section is closed, so the wait ends when the
    // toggle is there and the row is not.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            toggle =
                manager->findChild<QPushButton *>(QStringLiteral("categoryManagerArchiveToggle"));
            return toggle &&
                   manager->findChild<QWidget *>(QStringLiteral("categoryRow_cat-rent")) == nullptr;
        },
        5000));
    // Measures from the dialog's top edge, so that rows and toggle can be compared whatever their
    // parents are.
    const auto top = [&](const QWidget *widget) {
        return widget->mapTo(manager, QPoint(0, 0)).y();
    };
    waitForSettledLayout(*manager);
    // The archived row is absent at this point, so every row the pattern finds is an active one.
    const QList<QFrame *> active = manager->findChildren<QFrame *>(
        QRegularExpression(QStringLiteral("^categoryRow_")), Qt::FindChildrenRecursively);
    ASSERT_FALSE(active.isEmpty());
    for (const QFrame *row : active)
        EXPECT_LT(top(row), top(toggle));
    EXPECT_EQ(toggle->width(), active.first()->width());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QWidget *archived = nullptr;
    // Opening the section may draw the toggle anew, so it is fetched again together with the row
    // before their positions are compared.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            archived = manager->findChild<QWidget *>(QStringLiteral("categoryRow_cat-rent"));
            toggle =
                manager->findChild<QPushButton *>(QStringLiteral("categoryManagerArchiveToggle"));
            return archived && toggle && archived->isVisible();
        },
        3000));
    waitForSettledLayout(*manager);
    EXPECT_GT(top(archived), top(toggle));
    saveCheckedPicture(*screen, QStringLiteral("category-manager-1280-en.png"));
}

// The editor's chosen colour stands on its own tint inside a 2-pixel border of its own shade.
TEST_F(ExpensesScreenTest, TheEditorMarksTheChosenColourInItsOwnShades)
{
    saveOwnerSession();
    open(1280, 720);
    click(QStringLiteral("expensesCategories"));
    auto *manager = screen->findChild<CategoryManagerDialog *>();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->loading(); }, 5000));
    QTest::mouseClick(manager->findChild<QPushButton *>(QStringLiteral("categoryManagerAdd")),
                      Qt::LeftButton);
    CategoryEditDialog *editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (editor = screen->findChild<CategoryEditDialog *>()) != nullptr; }, 3000));
    // Looks the swatch up by name at each call, as a tap replaces the swatches and an earlier
    // pointer would be out of date.
    const auto swatch = [&](const char *name) {
        return editor->findChild<QPushButton *>(QStringLiteral("categorySwatch_") +
                                                QLatin1String(name));
    };
    // A tap draws the swatches anew.
    const QPointer<QPushButton> tapped = swatch("rose");
    QTest::mouseClick(tapped, Qt::LeftButton);
    // Waits for a swatch other than the tapped one that is also checked, so the old button is not
    // measured by mistake.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return swatch("rose") && swatch("rose") != tapped && swatch("rose")->isChecked(); },
        3000));
    waitForSettledLayout(*editor);
    const QImage chosen = swatch("rose")->grab().toImage();
    const int middle = chosen.height() / 2;
    // The border covers pixels 0 and 1 from the left, so pixel 1 still lies in it and pixel 6 is
    // well inside the tint. The middle row keeps clear of the corners.
    EXPECT_EQ(QColor(chosen.pixel(1, middle)), QColor(0xFFFECDD3)) << "the border";
    EXPECT_EQ(QColor(chosen.pixel(6, middle)), QColor(0xFFFFF1F2)) << "the tint";
    const QImage other = swatch("amber")->grab().toImage();
    // A swatch that was not chosen must not have the border in its own shade.
    EXPECT_NE(QColor(other.pixel(1, middle)), QColor(0xFFFDE68A)) << "no shade of its own";
}

} // namespace
