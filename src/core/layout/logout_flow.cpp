#include "core/layout/logout_flow.h"

#include "core/app_context.h"
#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/router/router.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/confirmation_dialog.h"

#include <QCoroFuture>

namespace corvanta {

namespace {

QCoro::Task<void> sendOutbox(SyncEngine *engine)
{
    try {
        co_await engine->drain();
    } catch (...) {
        // What stays unsent is kept for the next session of this user.
        ErrorReporter::report(std::current_exception(), QStringLiteral("logout drain"));
    }
}

QCoro::Task<bool> confirmUnsent(QPointer<QWidget> origin, AppContext *app)
{
    // Only the user's own waiting rows depend on this session; other users' wait for them, and
    // rows given up on are not sent by anyone.
    int unsent = 0;
    if (app->database && app->auth->user()) {
        const QString userId = app->auth->user()->id;
        unsent = co_await app->database->pendingCountOf(userId);
    }
    std::optional<ConfirmationOptions> question = unsentQuestion(*app->translator, unsent);
    if (!question || !origin)
        co_return true;
    ConfirmationOptions options = *std::move(question);
    if (SyncEngine *engine = app->syncEngine)
        options.onConfirm = [engine] { return sendOutbox(engine); };
    const bool confirmed = co_await showConfirmationDialog(origin, std::move(options));
    co_return confirmed;
}

} // namespace

std::optional<ConfirmationOptions> unsentQuestion(const Translator &translator, int unsent)
{
    if (unsent <= 0)
        return std::nullopt;
    ConfirmationOptions options;
    options.title = translator.tr(QStringLiteral("auth.logoutPendingTitle"));
    options.message = translator.trParams(QStringLiteral("auth.logoutPendingDesc"),
                                          {{QStringLiteral("count"), QString::number(unsent)}});
    options.confirmText = translator.tr(QStringLiteral("auth.logoutAnyway"));
    options.variant = ConfirmationVariant::destructive;
    return options;
}

QCoro::Task<> runLogoutFlow(QPointer<QWidget> origin, AppContext *app, Router *router)
{
    try {
        const bool go = co_await confirmUnsent(origin, app);
        if (!go)
            co_return;
        co_await app->auth->logout();
        // Signed out: the forms of the session go with it.
        if (origin)
            router->go(QStringLiteral("/login"), Router::Leave::asked);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("logout"));
    }
}

} // namespace corvanta
