/*
 * Fills a confirmation dialog of the destructive variant with the translated exit texts and passes
 * its answer on to the awaiting caller.
 */
#include "core/widgets/exit_confirm_dialog.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/confirmation_dialog.h"

namespace corvanta {

QCoro::Task<bool> showExitConfirmDialog(QWidget *context, const Translator &translator)
{
    ConfirmationOptions options;
    // The texts are all fetched before the wait below, so `translator` is not used once the
    // coroutine resumes.
    options.title = translator.tr(QStringLiteral("app.exitTitle"));
    options.message = translator.tr(QStringLiteral("app.exitDesc"));
    options.confirmText = translator.tr(QStringLiteral("app.exitConfirm"));
    options.icon = AppIcons::exitToApp;
    options.variant = ConfirmationVariant::destructive;
    const bool confirmed = co_await showConfirmationDialog(context, std::move(options));
    co_return confirmed;
}

} // namespace corvanta
