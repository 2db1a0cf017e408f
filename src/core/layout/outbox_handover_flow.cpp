/*
 * Offers the records that other users left in the outbox to the user who has signed in. The flow
 * counts those rows, checks that the same user is still there, lets outboxHandoverQuestion decide
 * whether to ask, and shows the dialog. The handover itself runs from the dialog's onConfirm.
 */
#include "core/layout/outbox_handover_flow.h"

#include "core/app_context.h"
#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/sync/outbox_handover.h"
#include "core/sync/sync_engine.h"

#include <QCoroFuture>

namespace corvanta {

QCoro::Task<> askOutboxHandover(QPointer<QWidget> origin, AppContext *app)
{
    try {
        // Turns null if the provider is destroyed while the coroutine is suspended.
        QPointer<AuthProvider> auth(app->auth);
        // A copy, since the session may change during the count.
        const std::optional<UserInfo> user = auth->user();
        if (!user || !app->database || !app->syncEngine)
            co_return;
        const QString userId = user->id;
        const int rowsOfOthers = co_await app->database->pendingCountOfOthers(userId);
        // The program, or the session, may have ended while the rows were counted.
        if (!auth || !auth->user() || auth->user()->id != userId)
            co_return;
        const std::optional<int> rows = outboxHandoverQuestion(*user, rowsOfOthers);
        if (!rows || !origin)
            co_return;
        ConfirmationOptions options = outboxHandoverOptions(*app->translator, *rows);
        AppDatabase *database = app->database;
        // The confirmation can come much later, so the engine is held by a pointer that turns null
        // with it.
        QPointer<SyncEngine> engine(app->syncEngine);
        options.onConfirm = [userId, database, engine] {
            return takeOverOutbox(userId, *database, engine);
        };
        // The answer is not needed here, as the work hangs on onConfirm; awaiting the dialog keeps
        // its exceptions inside the try.
        co_await showConfirmationDialog(origin, std::move(options));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("outbox handover"));
    }
}

ConfirmationOptions outboxHandoverOptions(const Translator &translator, int rows)
{
    ConfirmationOptions options;
    options.title = translator.tr(QStringLiteral("sync.handoverTitle"));
    options.message = translator.trParams(QStringLiteral("sync.handoverDesc"),
                                          {{QStringLiteral("count"), QString::number(rows)}});
    options.confirmText = translator.tr(QStringLiteral("sync.handoverConfirm"));
    options.cancelText = translator.tr(QStringLiteral("sync.handoverLater"));
    return options;
}

} // namespace corvanta
