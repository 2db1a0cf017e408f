#pragma once

#include "core/widgets/page_scope.h"

namespace corvanta {

// The pages' own handlers of back while they are in a transient mode (an open scanner, a
// selection); the newest is asked first.
class BackInterceptorRegistry : public PageScopeRegistry
{
    Q_OBJECT

public:
    static constexpr const char *kScope = "backInterceptorScope";

    explicit BackInterceptorRegistry(QObject *parent = nullptr);

    // Asks the handlers newest first and stops at the first that handled back.
    bool handleBack() const;

    static BackInterceptorRegistry *maybeOf(const QWidget *context);
};

// Keeps a page's back handler registered with the shell while the page exists; the handler
// answers false when the page is not in the mode that takes back.
class BackInterceptor : public PageScopeLink
{
    Q_OBJECT

public:
    BackInterceptor(QWidget *page, std::function<bool()> onBack);
};

} // namespace corvanta
