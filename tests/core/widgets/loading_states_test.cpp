/*
 * Checks the error states, the refresh buttons and the page loader as a user meets them. The
 * fixture owns the clock, cache and translator they are built on, and a reload that stays
 * unfinished until the test emits its finish signal, so a button can be examined while busy. Error
 * states get a retry callback that counts its calls in the fixture.
 */
#include "core/i18n/translator.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_exception.h"
#include "core/widgets/app_refresh_action.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/query_error_state.h"
#include "domain/json_reader.h"

#include "fake_reload.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"
#include "widget_window.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

class LoadingStatesTest : public ::testing::Test
{
protected:
    QueryErrorState *errorState(QueryErrorState::Options options)
    {
        // Replaces whatever callback the options bring, so the tests can leave that field empty.
        options.onRetry = [this] { ++retries; };
        return _window.add(new QueryErrorState(_translator, std::move(options)));
    }

    int retries = 0;
    ManualClock _clock;
    // The cache is built on the clock, so the clock has to be declared above it.
    ApiCacheManager _cache{_clock};
    Translator _translator;
    FakeReload _reload;
    // Declared last and so destroyed first, taking its widgets down before the translator, cache
    // and reload they were given.
    WidgetWindow _window{{1280, 700}};
};

ApiResponse answer(int status, const QByteArray &body)
{
    ApiResponse response;
    response.statusCode = status;
    response.data = parseJson(body);
    return response;
}

TEST_F(LoadingStatesTest, TheBannerTellsALostConnectionFromAnError)
{
    // make_exception_ptr stores its argument by static type, and the generic parameter keeps that
    // exact, for ApiException as for others.
    const auto error = [](auto exception) { return std::make_exception_ptr(exception); };
    struct Case
    {
        const char *name;
        std::optional<QString> message;
        std::exception_ptr failure;
        bool offline;
        QString text;
    };
    // Expected texts come from the same translator as the banner's, so a change of wording does
    // not break the cases.
    const QString common = _translator.tr(QStringLiteral("common.error"));
    const QString offlineTitle = _translator.tr(QStringLiteral("connection.offlineTitle"));
    // The cases fix an order of precedence. A message of the screen's own comes first and even
    // hides the offline state, then a lost connection or time-out gives the offline title, then
    // the text sent by the server is used. Whatever is left, including a thrown int and no failure
    // at all, reads as the common error.
    const Case cases[] = {
        {"connection lost", std::nullopt,
         error(ApiException(ApiErrorKind::ConnectionError, QStringLiteral("down"))), true,
         offlineTitle},
        {"receive time-out", std::nullopt,
         error(ApiException(ApiErrorKind::ReceiveTimeout, QString())), true, offlineTitle},
        {"own message wins", QStringLiteral("Could not load sales"),
         error(ApiException(ApiErrorKind::ConnectionError, QString())), false,
         QStringLiteral("Could not load sales")},
        {"server error", std::nullopt,
         error(ApiException(ApiErrorKind::BadResponse, QString(),
                            answer(500, R"({"message":"Database is down"})"))),
         false, QStringLiteral("Database is down")},
        {"cancelled", std::nullopt, error(ApiException(ApiErrorKind::Cancelled, QString())), false,
         common},
        {"not an exception", std::nullopt, std::make_exception_ptr(42), false, common},
        {"nothing", std::nullopt, nullptr, false, common},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QueryErrorState *banner =
            errorState({{}, c.message, c.failure, QueryErrorVariant::banner, false, false});
        EXPECT_EQ(banner->isOffline(), c.offline);
        EXPECT_EQ(banner->text(), c.text);
    }
}

TEST_F(LoadingStatesTest, ARetryingBannerWaitsWhileThePageButtonStaysActive)
{
    QueryErrorState *banner =
        errorState({{}, QStringLiteral("Failed"), nullptr, QueryErrorVariant::banner, true, false});
    auto *pill = banner->findChild<QPushButton *>(QStringLiteral("queryErrorRetryPill"));
    EXPECT_FALSE(pill->isEnabled());
    // A disabled button ignores the click, so the count stays 0 here, and the click on the page's
    // button below brings it to 1.
    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_EQ(retries, 0);

    QueryErrorState *page =
        errorState({{}, QStringLiteral("Failed"), nullptr, QueryErrorVariant::page, true, false});
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("queryErrorRetry")),
                      Qt::LeftButton);
    EXPECT_EQ(retries, 1);
}

TEST_F(LoadingStatesTest, TheRefreshButtonRunsOneReloadAtATimeAndRecoversFromFailure)
{
    auto *button = _window.add(
        new AppRefreshAction(_translator, _cache, _reload.operation(), {40, 12, std::nullopt}));
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    // press() starts a reload without a mouse event, so it has to respect the busy state as well.
    // The first reload still waits for its signal, which is why the count stays at 1.
    button->press();
    EXPECT_EQ(_reload.started, 1);
    EXPECT_TRUE(button->isBusy());
    // The reload reads this flag only after its signal arrives, so it can be set while the reload
    // is under way.
    _reload.fail = true;
    Q_EMIT _reload.finish();
    // Polls for up to two seconds, as the button may stay busy for a while after the reload has
    // failed.
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isBusy(); }, 2000));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(LoadingStatesTest, RefreshButtonsTakeNoRoomBelowLargeWindows)
{
    _window.resizeTo(1000);
    auto *action = _window.add(
        new AppRefreshAction(_translator, _cache, _reload.operation(), {40, 12, std::nullopt}));
    auto *icon =
        _window.add(new RefreshIconButton(_translator, _cache, _reload.operation(), 36, 8));
    EXPECT_FALSE(action->isVisible());
    EXPECT_FALSE(icon->isVisible());
    // Code can call press() on a hidden button too, and at this width it must not start a reload.
    action->press();
    EXPECT_EQ(_reload.started, 0);
    // 1024 is wide enough for the button to appear, and it then takes the size of 36 passed to its
    // constructor.
    _window.resizeTo(1024);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->size(), QSize(36, 36));
}

TEST_F(LoadingStatesTest, TheLoaderCaptionDefaultsToTheUpperCasedLoadingText)
{
    // The empty optional leaves the caption to its default.
    auto *loader = _window.add(new PageLoader(_translator, {false, true, std::nullopt, true}));
    const auto *caption = loader->findChild<QLabel *>(QStringLiteral("pageLoaderCaption"));
    // A fatal check, because the pointer is dereferenced next.
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), _translator.tr(QStringLiteral("common.loading")).toUpper());
    EXPECT_GE(loader->height(), 150);
}

} // namespace
} // namespace corvanta::test
