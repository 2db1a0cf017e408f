/*
 * Runs the same checks over many pages that the demo shop fills with records: pulling to refresh,
 * column width and centring, breakpoints, the active row, waiting sales and busy save buttons. A
 * test signs in, goes to a route and calls waitSettled before it touches the page, because
 * navigation replaces the page and its widgets. It then acts through keys, wheel or mouse and
 * looks at widgets found by type or object name, or at the requests the backend recorded.
 * Positions are compared in global coordinates, since the widgets have different parents.
 */
#include "core/app_context.h"
#include "core/keyboard/page_actions.h"
#include "core/layout/app_layout.h"
#include "core/network/api_client.h"
#include "core/sync/sale_submitter.h"
#include "core/widgets/active_row_frame.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pending_record_list.h"
#include "core/widgets/pending_sync_notice.h"
#include "domain/json.h"

#include "support/await.h"
#include "support/shell_fixture.h"

#include "demo_shop.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The behaviours that the list, detail and form screens share through the kit, checked on every
// screen that has them, against the dev server's demo shop.
class ScreenKitTest : public AppShellTest
{
protected:
    // The demo shop is a member and thus built before this body runs; the backend has its answers
    // before a test signs in.
    ScreenKitTest() { shop.install(backend); }

    AppLayout &open(QSize size)
    {
        AppLayout &shell =
            startSignedIn({Role::owner}, size, {store(QStringLiteral("store-main"))});
        dismissAnnouncement();
        return shell;
    }

    // The page has drawn its first answer (or its failure): no loader stands in for it.
    void waitSettled(AppLayout &shell)
    {
        (void)QTest::qWaitFor(
            [&] {
                // One visible loader at any depth keeps the wait going. The result is dropped:
                // after five seconds the caller goes on, and its own checks report what is
                // missing.
                for (const PageLoader *loader : currentPage(shell)->findChildren<PageLoader *>()) {
                    if (loader->isVisible())
                        return false;
                }
                return true;
            },
            5000);
        // The page that was left goes, with the keys it offered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Ordinary event processing leaves deferred deletions waiting, which is why they are sent
        // by name first. This round then handles what the deletions and the new page have posted.
        QCoreApplication::processEvents();
    }

    // Clearing the focus keeps a search field or a button from taking the arrows and Return that
    // are meant for the page's rows.
    void press(Qt::Key key)
    {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QTest::keyClick(root.get(), key);
    }

    // Opens the first row of the list on show (its detail), and waits for that page.
    void openFirstRow(AppLayout &shell, const QString &list)
    {
        // The location has to begin with the list's path and a slash, so "/sales/..." ends the
        // wait while "/sales" itself does not. A failed assertion leaves this helper alone; the
        // calling test goes on.
        go(list);
        waitSettled(shell);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return location().startsWith(list + u'/'); }, 5000))
            << location().toStdString();
        waitSettled(shell);
    }

    // Where the active row is drawn, in global coordinates, and the scroll area that holds the
    // page it is on; an empty rectangle while no row is marked.
    struct ActiveRow
    {
        QRect rect;
        QAbstractScrollArea *page = nullptr;
    };

    // The walk does not stop at the first scroll area, so the last one found, nearest the window,
    // wins. A table that scrolls inside a scrolling page thus yields the page's area. The widget
    // itself is not considered, and the result is null where no ancestor scrolls.
    static QAbstractScrollArea *outermostScrollArea(QWidget *widget)
    {
        QAbstractScrollArea *outermost = nullptr;
        for (QWidget *holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
            if (auto *scroll = qobject_cast<QAbstractScrollArea *>(holder))
                outermost = scroll;
        }
        return outermost;
    }

    // Rows are marked in two ways: a frame drawn over an item view, or an "active" property on a
    // row widget. Frames are tried first, and hidden views or empty outlines are passed over. The
    // outline is in the coordinates of the view, the frame's parent, and has to be mapped through
    // that view.
    static ActiveRow activeRow(QWidget *page)
    {
        for (ActiveRowFrame *frame : page->findChildren<ActiveRowFrame *>()) {
            auto *view = qobject_cast<QWidget *>(frame->parent());
            if (!view->isVisible() || frame->outline().isEmpty())
                continue;
            return {QRect(view->mapToGlobal(frame->outline().topLeft()), frame->outline().size()),
                    outermostScrollArea(view)};
        }
        for (QWidget *row : page->findChildren<QWidget *>()) {
            if (row->isVisible() && row->property("active").toBool())
                return {QRect(row->mapToGlobal(QPoint(0, 0)), row->size()),
                        outermostScrollArea(row)};
        }
        return {};
    }

    static QRect globalRect(const QWidget *widget)
    {
        return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
    }

    // The shop's clock stands still at the first instant of 2025 in UTC, so its records do not
    // shift with the day the tests run. It is separate from the program's test clock, which a test
    // may have to set to match.
    fake::DemoShop shop{
        fake::DemoClock([] { return QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC); })};
};

// A pull: two notches of the wheel upwards at the top of the page's scroll area.
void pull(AppRefreshIndicator &indicator)
{
    // Looking at direct children alone picks the scroll area the indicator wraps, not one nested
    // deeper in the page.
    auto *scroll =
        indicator.findChild<QAbstractScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(scroll);
    QWidget *viewport = scroll->viewport();
    for (int notch = 0; notch < 2; ++notch) {
        // An angle delta of 120 is one notch in Qt, and positive means upwards, so the two events
        // add up to 240. They are sent synchronously to the viewport, where a scroll area receives
        // its wheel events.
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
}

// Hidden indicators are skipped; null means that none is shown yet, which a caller can poll for.
AppRefreshIndicator *shownIndicator(QWidget *page)
{
    for (AppRefreshIndicator *indicator : page->findChildren<AppRefreshIndicator *>()) {
        if (indicator->isVisible())
            return indicator;
    }
    return nullptr;
}

// A list, or the detail of its first row.
struct ScreenCase
{
    // The path may also name a record directly, as "/purchases/pur-1001" does; such a case keeps
    // detail false and is opened by navigation instead of through its list.
    const char *list;
    bool detail = false;
};

// (The price lists of promotions and market prices reload from the offline catalogue.)
TEST_F(ScreenKitTest, APullOnANarrowWindowAsksTheBackendAgain)
{
    AppLayout &shell = open({900, 800});
    const ScreenCase cases[] = {
        {"/products"},
        {"/inventory"},
        {"/sales"},
        {"/sales", true},
        {"/customers"},
        {"/customers", true},
        {"/expenses"},
        {"/purchases"},
        {"/purchases/pur-1001"},
        {"/purchases/pur-1001/pay"},
        {"/suppliers"},
        {"/settings/stores"},
        {"/settings/users"},
    };
    for (const ScreenCase &each : cases) {
        const QString list = QString::fromLatin1(each.list);
        SCOPED_TRACE(list.toStdString() + (each.detail ? " detail" : ""));
        if (each.detail) {
            openFirstRow(shell, list);
        } else {
            go(list);
            waitSettled(shell);
        }
        // The page may be drawn anew by the reload, and a record's page once its record is in.
        QPointer<AppRefreshIndicator> indicator;
        // The lambda stores the indicator while it polls. The QPointer turns null if the reload
        // deletes the widget, so the later check does not touch a dead object.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (indicator = shownIndicator(currentPage(shell))) != nullptr; }, 5000))
            << "no pull to refresh at " << location().toStdString();
        sendMarkerRequest(*context().api);
        const qsizetype before = backend.requests().size();
        pull(*indicator);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<fake::RecordedRequest> sent = backend.requests();
                // The search begins at the count taken before the pull: with 12 requests recorded
                // earlier, it starts at index 12, the thirteenth. The marker is a request of the
                // test's own and must not pass for the page's reload.
                return std::any_of(sent.begin() + before, sent.end(),
                                   [](const fake::RecordedRequest &request) {
                                       return request.method == "GET" &&
                                              request.path != BackendEnvironment::kMarkerPath;
                                   });
            },
            5000));
        // The reload has to end before the next route is opened, or its requests could be counted
        // there. An indicator that was deleted with its page counts as finished.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !indicator || !indicator->isRefreshing(); }, 5000));
    }
}

TEST_F(ScreenKitTest, OnALargeWindowOnlyThePagesThatAlwaysPullDoSo)
{
    AppLayout &shell = open({1280, 800});
    go(QStringLiteral("/customers"));
    waitSettled(shell);
    AppRefreshIndicator *indicator = shownIndicator(currentPage(shell));
    ASSERT_TRUE(indicator) << "the page is built once, for every width";
    sendMarkerRequest(*context().api);
    const qsizetype before = backend.requests().size();
    pull(*indicator);
    // A request that should not come cannot be waited for, so a second marker after the pull
    // closes the stretch that is searched.
    sendMarkerRequest(*context().api);
    // Other work of the program may ask meanwhile; the page itself asks nothing.
    const QList<fake::RecordedRequest> sent = backend.requests();
    // The prefix also covers paths below /customers, and the method is not looked at, so any
    // request for customers after the pull fails the check.
    EXPECT_TRUE(std::none_of(sent.begin() + before, sent.end(),
                             [](const fake::RecordedRequest &request) {
                                 return request.path.startsWith(u"/customers");
                             }))
        << "the header's button reloads instead";
}

TEST_F(ScreenKitTest, PagesAreCentredAndAtMost1280Wide)
{
    AppLayout &shell = open({1600, 900});
    const ScreenCase cases[] = {{"/suppliers"}, {"/customers", true}, {"/inventory"},
                                {"/products"},  {"/sales"},           {"/settings/stores"}};
    for (const ScreenCase &each : cases) {
        const QString list = QString::fromLatin1(each.list);
        SCOPED_TRACE(list.toStdString() + (each.detail ? " detail" : ""));
        if (each.detail) {
            openFirstRow(shell, list);
        } else {
            go(list);
            waitSettled(shell);
        }
        QWidget *page = currentPage(shell);
        QWidget *column = nullptr;
        // The column is recognised by its limit of 1280 together with the "page" surface; should
        // several widgets match, the last one found is used.
        for (QWidget *widget : page->findChildren<QWidget *>()) {
            if (widget->isVisible() && widget->maximumWidth() == 1280 &&
                widget->property("surface") == QStringLiteral("page"))
                column = widget;
        }
        ASSERT_TRUE(column) << "no column at most 1280 wide";
        QAbstractScrollArea *scroll = outermostScrollArea(column);
        ASSERT_TRUE(scroll);
        const QRect area = globalRect(scroll->viewport());
        // Without spare width the centring check would prove nothing, so the viewport has to be
        // wider than the column first.
        ASSERT_GT(area.width(), 1280) << "the window leaves room beside the column";
        EXPECT_EQ(column->width(), 1280);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QRect view = globalRect(scroll->viewport());
                // One pixel of difference is allowed because whole pixels cannot split an odd
                // remainder: a column of 1280 in a view of 1335 leaves 55, which falls into 27 and
                // 28.
                return std::abs(globalRect(column).center().x() - view.center().x()) <= 1;
            },
            2000))
            << "not centred";
        // A range of 0 means that the content fits the view's width and cannot be scrolled
        // sideways.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    }
}

// Each page measures its breakpoints on the window, which the sidebar shares with the page (the
// stores' and staff's card columns are tried with the organisation's own stores and staff).
TEST_F(ScreenKitTest, PagesTakeTheirArrangementFromTheWindowsWidth)
{
    AppLayout &shell = open({1280, 800});
    // A widget that is missing and one that is hidden both count as not visible, so the checks
    // hold whichever way a page drops an arrangement.
    const auto visible = [&](const char *name) {
        const auto *found = currentPage(shell)->findChild<QWidget *>(QString::fromLatin1(name));
        return found && found->isVisible();
    };
    // The widths stand on both sides of the limits: 767 and 768, 1023 and 1024, and 600 against
    // 640. The window is resized while the program runs, so a page has to follow the new width
    // without another sign-in.
    for (const int width : {600, 640, 767, 768, 1023, 1024, 1273, 1280}) {
        SCOPED_TRACE(width);
        root->resize(width, 800);
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->width() == width; }, 2000));
        QCoreApplication::processEvents();

        go(QStringLiteral("/settings"));
        waitSettled(shell);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Both conditions are tested together. At 767 neither part shows, at 768 and 1023
                // the grid does, and from 1024 the rail replaces it.
                return visible("settingsRail") == (width >= 1024) &&
                       visible("settingsGrid") == (width >= 768 && width < 1024);
            },
            3000))
            << "rail " << visible("settingsRail") << ", grid " << visible("settingsGrid");

        go(QStringLiteral("/products/new"));
        waitSettled(shell);
        QWidget *form = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The form has no name to search by here; it is found by its maximum width of 896.
                for (QWidget *each : currentPage(shell)->findChildren<QWidget *>()) {
                    if (each->isVisible() && each->maximumWidth() == 896)
                        form = each;
                }
                return form != nullptr;
            },
            5000));
        // The margin changes at 768 itself: 767 gives 16 and 768 gives 24, the same on all four
        // sides.
        const int margin = width >= 768 ? 24 : 16;
        EXPECT_EQ(form->layout()->contentsMargins(), QMargins(margin, margin, margin, margin));

        go(QStringLiteral("/products"));
        waitSettled(shell);
        auto *add = currentPage(shell)->findChild<QPushButton *>(QStringLiteral("productsAdd"));
        ASSERT_TRUE(add);
        auto *header = currentPage(shell)->findChild<QWidget *>(QStringLiteral("pageHeader"));
        ASSERT_TRUE(header);
        // Pending layout requests are carried out now, so that the widths compared below are those
        // of the finished layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Of the widths tried, 600 alone lies below 640 and expects the full span; from 640 on the
        // button has to stay under half of the header.
        if (width < 640)
            EXPECT_EQ(add->width(), header->width()) << "the add button spans the header";
        else
            EXPECT_LT(add->width(), header->width() / 2);
    }
}

TEST_F(ScreenKitTest, TheActiveRowIsBroughtIntoViewAndEnterIsFreeWithoutOne)
{
    AppLayout &shell = open({900, 520});
    const char *lists[] = {"/products", "/customers", "/sales", "/expenses", "/purchases"};
    for (const char *list : lists) {
        SCOPED_TRACE(list);
        // The purchases' month on show is the demo shop's last: they were made in it.
        if (QLatin1String(list) == QLatin1String("/purchases"))
            clock.set(Instant(std::chrono::milliseconds(
                QDateTime(QDate(2024, 12, 31), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch())));
        go(QString::fromLatin1(list));
        waitSettled(shell);
        // This has to be checked before the first arrow key, which marks a row and so claims
        // Enter.
        EXPECT_FALSE(PageActions::handlerFor(PageActionKind::rowOpen))
            << "Enter is taken with no row active";
        for (int step = 0; step < 20; ++step)
            press(Qt::Key_Down);
        EXPECT_TRUE(PageActions::handlerFor(PageActionKind::rowOpen));
        ActiveRow row;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The row is kept outside the lambda, so the last position measured serves the
                // failure message and the centring check. Its whole rectangle has to lie inside
                // the view.
                row = activeRow(currentPage(shell));
                return row.page && globalRect(row.page->viewport()).contains(row.rect);
            },
            5000))
            << "the active row stands at " << row.rect.y() << ", below the page's view";
        if (row.page) {
            const QRect view = globalRect(row.page->viewport());
            // At the end of its range the page cannot scroll further to centre a row, so that case
            // is left out. The top is not exempt: at value 0 with room below, the row still has to
            // stand in the middle, which needs enough steps down beforehand.
            if (row.page->verticalScrollBar()->value() < row.page->verticalScrollBar()->maximum()) {
                EXPECT_LE(std::abs(row.rect.center().y() - view.center().y()), 1)
                    << "centred while the page can scroll on";
            }
        }
    }
}

TEST_F(ScreenKitTest, TheSalesListTellsOfSalesWaitingAboveThem)
{
    AppLayout &shell = open({1280, 900});
    // The backend holds the sale, so it stays in the outbox.
    backend.fault("POST", "/sales", fake::Fault::hanging());
    // One item at 52.5 with no discount and no tax comes to 52.5, the amount handed to submit
    // beside the payload.
    const JsonObject payload{
        {QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
        {QStringLiteral("discount"), 0},
        {QStringLiteral("items"),
         JsonArray{JsonObject{{QStringLiteral("productName"), QStringLiteral("Tea")},
                              {QStringLiteral("quantity"), 1},
                              {QStringLiteral("unitPrice"), 52.5}}}},
        {QStringLiteral("taxMode"), QStringLiteral("none")}};
    await(context().saleSubmitter->submit(payload, QStringLiteral("store-main"), 52.5));
    go(QStringLiteral("/sales"));
    waitSettled(shell);
    auto *notice = currentPage(shell)->findChild<PendingSyncNotice *>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 5000));
    auto *queued = currentPage(shell)->findChild<PendingRecordList *>();
    ASSERT_TRUE(queued);
    EXPECT_TRUE(QTest::qWaitFor([&] { return queued->isVisible(); }, 5000));
    // The notice's lower edge has to lie above the list's upper edge, so the two neither overlap
    // nor swap places.
    EXPECT_LT(globalRect(notice).bottom(), globalRect(queued).top());
    // Lets the held request go, so it is not left hanging when the test ends.
    backend.releaseHung();
}

TEST_F(ScreenKitTest, ASaveHeldByTheBackendShowsItsButtonBusy)
{
    // An administrator, whom the profile page admits and lets change the e-mail address.
    AppLayout &shell =
        startSignedIn({Role::admin}, {1280, 900}, {store(QStringLiteral("store-main"))});
    dismissAnnouncement();
    // The field is an object name; the text is added behind whatever the field already holds.
    struct Typed
    {
        const char *field;
        const char *text;
    };
    // One way to a save button: the route, what to click and type there, and the request that the
    // click has to cause. The path is written as the backend's pattern, with :id in place of a
    // record's id.
    struct SaveCase
    {
        const char *route;
        // What opens the form, in turn, where the page is not the form itself: the first shown
        // and enabled widget of each name; "Down+Return" opens the list's first row.
        std::vector<const char *> openers;
        std::vector<Typed> typed;
        const char *button;
        const char *method;
        const char *path;
        // How opaque the button stays while it is busy.
        qreal busyOpacity;
    };
    // The e-mail change has to stay last, because its dialog remains open and would lie over the
    // pages of a later case.
    const SaveCase cases[] = {
        {"/customers",
         {"customersAdd"},
         {{"customerFormName", "Mina"}},
         "customerFormSave",
         "POST",
         "/customers",
         0.5},
        {"/customers/cust-rahim",
         {},
         {{"customerPaymentAmount", "10"}},
         "customerPaymentSubmit",
         "POST",
         "/customers/:id/payments",
         0.5},
        {"/customers",
         {"customerReceive", "receivePaymentFullDue"},
         {},
         "receivePaymentConfirm",
         "POST",
         "/customers/:id/payments",
         1.0},
        {"/products/new",
         {},
         {{"productName", "Mint tea"}, {"productCost", "10"}, {"productSelling", "15"}},
         "productSave",
         "POST",
         "/products",
         0.6},
        {"/inventory",
         {"Down+Return", "adjustPlus"},
         {},
         "adjustSave",
         "POST",
         "/products/:id/stock-adjustment",
         1.0},
        {"/profile",
         {"profileEdit"},
         {{"profileNameField", " Rahman"}},
         "profileSave",
         "PATCH",
         "/users/me",
         0.5},
        {"/profile",
         {"emailEdit"},
         {{"changeEmailAddress", "new@shop.test"}, {"changeEmailPassword", "secret"}},
         "changeEmailAction",
         "POST",
         "/users/me/request-email-change",
         0.5},
    };
    for (const SaveCase &each : cases) {
        SCOPED_TRACE(each.button);
        go(QString::fromLatin1(each.route));
        waitSettled(shell);
        for (const char *opener : each.openers) {
            if (QLatin1String(opener) == QLatin1String("Down+Return")) {
                press(Qt::Key_Down);
                press(Qt::Key_Return);
                continue;
            }
            QWidget *target = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    // Several widgets may share an object name, so hidden and disabled ones are
                    // passed over until one can be clicked. The target is set in the same step
                    // that ends the wait.
                    for (QWidget *found :
                         root->findChildren<QWidget *>(QString::fromLatin1(opener))) {
                        if (found->isVisible() && found->isEnabled())
                            return (target = found) != nullptr;
                    }
                    return false;
                },
                5000))
                << "no " << opener;
            QTest::mouseClick(target, Qt::LeftButton);
        }
        for (const Typed &typed : each.typed) {
            QLineEdit *field = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    field = root->findChild<QLineEdit *>(QString::fromLatin1(typed.field));
                    return field && field->isVisible();
                },
                5000))
                << "no " << typed.field;
            field->setFocus();
            // Moves the cursor to the end without selecting, so typing appends: " Rahman" goes
            // behind the name already there and does not replace it.
            field->end(false);
            QTest::keyClicks(field, QString::fromLatin1(typed.text));
        }
        // A finished save may close its form and delete the button. The QPointer then turns null,
        // and the last check accepts that as no longer busy.
        QPointer<BusyButton> button;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                button = root->findChild<BusyButton *>(QString::fromLatin1(each.button));
                return button && button->isVisible() && button->isEnabled();
            },
            5000))
            << "no enabled " << each.button;
        EXPECT_DOUBLE_EQ(button->busyOpacity(), each.busyOpacity);
        // Set after the form is ready and for one request only, so loading the page is not held
        // up. The method matters as well: a GET of /customers stays free while the POST hangs.
        backend.fault(QByteArray(each.method), QString::fromLatin1(each.path),
                      fake::Fault::hanging().once());
        QTest::mouseClick(button, Qt::LeftButton);
        // One held request proves that the save is under way, so the busy state is examined in the
        // middle of it. Releasing it afterwards brings the count back for the next case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 1; }, 5000));
        EXPECT_TRUE(button->isBusy());
        EXPECT_FALSE(button->isEnabled()) << "a second press would save twice";
        backend.releaseHung();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button || !button->isBusy(); }, 5000));
    }
    // The e-mail dialog stays open on its second step, and goes with the program.
}

} // namespace
