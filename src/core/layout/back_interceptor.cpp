/*
 * Runs the pages' back handlers from the end of the list until one returns true; with no handlers
 * the answer is false.
 */
#include "core/layout/back_interceptor.h"

namespace corvanta {

BackInterceptorRegistry::BackInterceptorRegistry(QObject *parent)
    : PageScopeRegistry(kScope, parent)
{}

bool BackInterceptorRegistry::handleBack() const
{
    // This local list keeps both iterators valid even if a handler registers or removes one while
    // it runs.
    const QList<Test> handlers = tests();
    return std::any_of(handlers.rbegin(), handlers.rend(),
                       [](const Test &onBack) { return onBack(); });
}

BackInterceptorRegistry *BackInterceptorRegistry::maybeOf(const QWidget *context)
{
    return qobject_cast<BackInterceptorRegistry *>(scopeOf(context, kScope));
}

BackInterceptor::BackInterceptor(QWidget *page, std::function<bool()> onBack)
    : PageScopeLink(page, BackInterceptorRegistry::kScope, std::move(onBack))
{}

} // namespace corvanta
