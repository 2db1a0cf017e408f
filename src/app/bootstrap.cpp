/*
 * Runs the start-up steps inside one try block, so that a throw from the theme, the runtime or the
 * screen tree ends in a reported error and a fallback widget.
 */
#include "app/bootstrap.h"

#include "app/app_runtime.h"
#include "app/corvanta_app.h"
#include "app/error_hooks.h"
#include "core/observability/error_reporter.h"
#include "core/theme/app_text_scaling.h"
#include "core/theme/app_theme.h"
#include "core/widgets/error_fallback.h"

#include <QApplication>

namespace corvanta {

QWidget *bootstrap(StartupEnvironment environment)
{
    installErrorHooks();
    try {
        // The cast gives null under a plain QCoreApplication or with no application object; the
        // theme is then skipped.
        if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
            AppTheme::lightTheme(AppTextScaling::systemScale()).install(*application);
        return new CorvantaApp(std::make_unique<AppRuntime>(std::move(environment)));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("bootstrap"));
        qWarning("Corvanta could not start; the error view is shown instead");
    }
    // Reached only after a caught error, since success returns inside the try.
    return new ErrorFallback;
}

} // namespace corvanta
