/*
 * The tests drive a CommandPalette through key events in its search field and read back its
 * groups, its highlight and the routes it asks to open. The fixture stands in for the backend:
 * slowSearch answers product searches after a delay chosen per text, while customer searches are
 * logged and answered with an empty list. A test calls open() with roles first, since that builds
 * the palette on which the other helpers work. Waits for something to happen poll a condition,
 * while checks that nothing happened let the customer delay run out first.
 */
#include "core/layout/command_palette.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"

#include "support/await.h"
#include "support/qt_printers.h"

#include <QCoroTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace std::chrono_literals;

namespace {

// The same price goes into every product, so tests tell results apart by id and name alone.
Product product(const QString &id, const QString &name)
{
    Product made;
    made.id = id;
    made.name = name;
    made.sellingPrice = 12.5;
    return made;
}

// Answers a product search after the delay set for its text; counts the searches still running.
QCoro::Task<QList<Product>> slowSearch(QHash<QString, int> delays, QString text, int *running)
{
    // The coroutine outlives the call that starts it, so it takes its map and text by value;
    // references to the caller's temporaries would dangle after the first suspension. The counter
    // is a pointer and must outlive the sleep.
    ++*running;
    // A text without an entry gets QHash's default of 0, so its answer has no added delay.
    const std::chrono::milliseconds delay(delays.value(text));
    co_await QCoro::sleepFor(delay);
    --*running;
    co_return QList<Product>{product(QStringLiteral("p-") + text, QStringLiteral("Hit ") + text)};
}

// There is no suspension here, so the answer needs no timer; what a test looks at is the logged
// request, not the result.
QCoro::Task<QList<Customer>> noCustomers()
{
    co_return QList<Customer>{};
}

class CommandPaletteTest : public ::testing::Test
{
protected:
    // May be called again within one test: the new palette replaces the old one, but
    // customerRequests and went keep their entries until the test clears them.
    CommandPalette &open(const QStringList &roles)
    {
        CommandPaletteProvider::Sources sources{
            [this](QString text) { return slowSearch(productDelays, text, &searchesRunning); },
            [this](QString text) {
                // Logged before the answer is made, so the list shows what was asked and in which
                // order.
                customerRequests.append(text);
                return noCustomers();
            },
        };
        palette = std::make_unique<CommandPalette>(sources, roles, translator, format,
                                                   [this](const QString &to) { went << to; });
        palette->resize(520, 520);
        palette->show();
        palette->field()->setFocus();
        return *palette;
    }

    // Clearing first makes the text replace the query; calling keyClicks directly adds to what the
    // field already holds.
    void type(const QString &text)
    {
        palette->field()->clear();
        QTest::keyClicks(palette->field(), text);
    }

    QStringList titles(int group) const
    {
        QStringList result;
        for (const CommandPalette::Row &row : palette->groups().at(group).rows)
            result.append(row.title);
        return result;
    }

    // A group that is not shown and a group without rows both give an empty list. Row order is
    // kept, so comparisons with the result check the order too.
    QStringList targetsOf(const QString &groupTitle) const
    {
        QStringList result;
        for (const CommandPalette::Group &group : palette->groups()) {
            if (group.title != groupTitle)
                continue;
            for (const CommandPalette::Row &row : group.rows)
                result.append(row.target);
        }
        return result;
    }

    Translator translator;
    FormatContext format;
    QHash<QString, int> productDelays;
    int searchesRunning = 0;
    QStringList customerRequests;
    QStringList went;
    // Declared last and so destroyed first, while the members that its callbacks reach through
    // this still exist.
    std::unique_ptr<CommandPalette> palette;
};

} // namespace

TEST_F(CommandPaletteTest, AnswersOfAnOlderQueryAreDropped)
{
    open({QStringLiteral("OWNER")});
    // The answer for "ric" is due after 10 ms and the one for "ri" after 150 ms, so they arrive in
    // the opposite order to the typing. The wait below needs both conditions: products are filled
    // while "ri" still runs, and the counter is also 0 before a search has begun.
    productDelays = {{QStringLiteral("ri"), 150}, {QStringLiteral("ric"), 10}};
    QTest::keyClicks(palette->field(), QStringLiteral("ric"));
    // Wait for every answer rather than a fixed time: a loaded machine fires timers late.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return searchesRunning == 0 && !palette->provider().products().isEmpty(); },
        3000));
    // Each search yields one product with its text in the id, so a size of 1 and "p-ric" show that
    // the late answer neither replaced the list nor was added to it.
    ASSERT_EQ(palette->provider().products().size(), 1);
    EXPECT_EQ(palette->provider().products().first().id, QStringLiteral("p-ric"))
        << "the slower answer for \"ri\" came last and was dropped";
    EXPECT_EQ(palette->groups().first().rows.first().target,
              QStringLiteral("/products/p-ric/edit"));
}

TEST_F(CommandPaletteTest, OneCustomerRequestForTheTextAfterThePause)
{
    open({QStringLiteral("OWNER")});
    QTest::keyClicks(palette->field(), QStringLiteral("abc"));
    EXPECT_TRUE(customerRequests.isEmpty()) << "nothing before the pause";
    EXPECT_TRUE(QTest::qWaitFor([this] { return !customerRequests.isEmpty(); }, 5000));
    EXPECT_EQ(customerRequests, QStringList{QStringLiteral("abc")});

    // The same text again is not asked again.
    QTest::keyClick(palette->field(), Qt::Key_Backspace);
    // The text goes from "abc" to "ab" and back before the pause ends, so "ab" is never requested,
    // and the text left at the end equals the one last asked for.
    QTest::keyClicks(palette->field(), QStringLiteral("c"));
    test::waitOutTimersOf(CommandPaletteProvider::kCustomerDelay);
    EXPECT_EQ(customerRequests, QStringList{QStringLiteral("abc")});
}

TEST_F(CommandPaletteTest, ShortQueriesFilterPagesAndActionsOnly)
{
    open({QStringLiteral("OWNER")});
    type(QStringLiteral("p"));
    // An absent request gives no condition to poll for, so the full delay has to pass before the
    // empty lists mean anything.
    test::waitOutTimersOf(CommandPaletteProvider::kCustomerDelay);
    EXPECT_TRUE(palette->provider().products().isEmpty());
    EXPECT_TRUE(customerRequests.isEmpty());
    EXPECT_EQ(targetsOf(translator.tr(QStringLiteral("palette.pages"))),
              (QStringList{"/pos", "/promotions", "/products", "/market-prices", "/purchases",
                           "/suppliers", "/expenses", "/reports"}));
}

TEST_F(CommandPaletteTest, ActionsAndCustomerSearchFollowTheRoles)
{
    const QString actions = translator.tr(QStringLiteral("palette.actions"));
    // STOCK_MANAGER is the one role here without a customer search, and it also lacks the action
    // for a new customer. OWNER and ADMIN get identical rows.
    const struct
    {
        const char *role;
        QStringList targets;
        bool customers;
    } cases[] = {
        {"CASHIER", {"/purchases/new", "/customers?newCustomer=open"}, true},
        {"STOCK_MANAGER",
         {"/products/new", "/purchases/new", "/suppliers?addSupplier=open"},
         false},
        {"OWNER",
         {"/products/new", "/purchases/new", "/customers?newCustomer=open",
          "/expenses?action=add-expense", "/suppliers?addSupplier=open", "/reports?dayClose=open"},
         true},
        {"ADMIN",
         {"/products/new", "/purchases/new", "/customers?newCustomer=open",
          "/expenses?action=add-expense", "/suppliers?addSupplier=open", "/reports?dayClose=open"},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        // Without this, the request made for the previous role would satisfy the wait at once, or
        // fail the check for STOCK_MANAGER.
        customerRequests.clear();
        open({QString::fromLatin1(c.role)});
        // Read while the field is still empty, so no query has filtered the actions.
        EXPECT_EQ(targetsOf(actions), c.targets);
        // Two letters are needed, since a single one starts no customer request for any role.
        QTest::keyClicks(palette->field(), QStringLiteral("zz"));
        // A request is awaited as long as a loaded machine needs; its absence after the pause.
        if (c.customers) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !customerRequests.isEmpty(); }, 5000));
        } else {
            test::waitOutTimersOf(CommandPaletteProvider::kCustomerDelay);
            EXPECT_TRUE(customerRequests.isEmpty());
        }
    }
}

TEST_F(CommandPaletteTest, KeysMoveTheHighlightWithinTheRowsAndEnterGoes)
{
    open({QStringLiteral("CASHIER")});
    // With an empty field the pages and actions are all the rows there are; the count of row
    // widgets below confirms it.
    const int rows = int(targetsOf(translator.tr(QStringLiteral("palette.pages"))).size() +
                         targetsOf(translator.tr(QStringLiteral("palette.actions"))).size());
    QTest::keyClick(palette->field(), Qt::Key_Up);
    EXPECT_EQ(palette->provider().activeIndex(), 0);
    // From index 0, rows - 1 presses reach the last row and the other three must leave the
    // highlight there. With 10 rows, 12 presses end at index 9.
    for (int i = 0; i < rows + 2; ++i)
        QTest::keyClick(palette->field(), Qt::Key_Down);
    EXPECT_EQ(palette->provider().activeIndex(), rows - 1);

    // The pointer moves the highlight; the next key moves on from there.
    const QList<QWidget *> shown = palette->findChildren<QWidget *>(QStringLiteral("paletteRow"));
    ASSERT_EQ(shown.size(), rows);
    // The event is sent straight to the second row, so the result does not depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(shown.at(1), &enter);
    EXPECT_EQ(palette->provider().activeIndex(), 1);
    // Down leads from index 1 to 2, and Enter opens that third row. Had the pointer not moved the
    // highlight, it would have stayed on the last row and opened another route.
    QTest::keyClick(palette->field(), Qt::Key_Down);
    QTest::keyClick(palette->field(), Qt::Key_Return);
    EXPECT_EQ(went, QStringList{QStringLiteral("/sales?date=today")});
}

TEST_F(CommandPaletteTest, EnterWithoutRowsDoesNothing)
{
    open({QStringLiteral("CASHIER")});
    QSignalSpy closing(palette.get(), &CommandPalette::closeRequested);
    // One letter starts no product search, so no late answer can add a row before Enter is
    // pressed.
    QTest::keyClicks(palette->field(), QStringLiteral("q"));
    QTest::keyClick(palette->field(), Qt::Key_Return);
    EXPECT_TRUE(went.isEmpty());
    EXPECT_EQ(closing.count(), 0);
    EXPECT_NE(palette->findChild<QWidget *>(QStringLiteral("paletteEmpty")), nullptr);
    // Escape still closes the empty palette, which also proves that the spy would have caught a
    // close caused by Enter.
    QTest::keyClick(palette->field(), Qt::Key_Escape);
    EXPECT_EQ(closing.count(), 1);
}
