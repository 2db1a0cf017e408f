/*
 * Finds candidate products for a scanned code and links the code to the chosen one. The candidates
 * are ranked from the offline pool when it holds products and asked of the backend otherwise; the
 * pool is kept beside the list so that a text search can reach past the ranked ones. Both
 * coroutines hold a QPointer to the provider and check it after waiting, because the provider may
 * be destroyed meanwhile.
 */
#include "features/pos/providers/smart_link_provider.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_pool.h"

#include <QPointer>

namespace corvanta {

namespace {

bool fieldContains(const std::optional<QString> &field, const QString &lowered)
{
    return field && field->toLower().contains(lowered);
}

} // namespace

SmartLinkProvider::SmartLinkProvider(AppContext &app, QObject *parent)
    : QObject(parent)
    , _app(app)
    , _api(*app.api, *app.clock)
{}

QList<SmartSuggestion> SmartLinkProvider::matching(const QString &text) const
{
    if (text.isEmpty())
        return _suggestions;
    if (_pool)
        return _pool->searchSmartSuggestions(text);
    // Without a pool only the fetched suggestions are filtered, and a hit in one of the four
    // fields is enough.
    const QString lowered = text.toLower();
    QList<SmartSuggestion> kept;
    for (const SmartSuggestion &each : _suggestions) {
        if (each.name.toLower().contains(lowered) ||
            (each.barcode && each.barcode->contains(lowered)) ||
            fieldContains(each.category, lowered) || fieldContains(each.brand, lowered))
            kept.append(each);
    }
    return kept;
}

QCoro::Task<> SmartLinkProvider::fetch(QString code)
{
    QPointer self(this);
    // Marks this call as the newest. A later fetch takes its own ticket, and this one then ends
    // without touching the list.
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();
    CatalogPoolPtr pool;
    QList<SmartSuggestion> found;
    try {
        if (_app.cachedProducts)
            pool = co_await _app.cachedProducts->pool();
        if (!self)
            co_return;
        if (pool && !pool->isEmpty())
            found = pool->rankSmartSuggestions(code);
        else
            found = co_await _api.getSmartSuggestions(code);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SmartLinkSheet.fetch"));
        // The error is reported even when outdated, but an older call's failure must not clear a
        // newer call's list.
        if (!self || !_status.isLatest(ticket))
            co_return;
        _suggestions.clear();
        _status.fail(std::nullopt);
        Q_EMIT changed();
        co_return;
    }
    // A slower answer for an older code never replaces the newer one.
    if (!self || !_status.isLatest(ticket))
        co_return;
    _pool = pool && !pool->isEmpty() ? pool : nullptr;
    _suggestions = found;
    _status.succeed();
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> SmartLinkProvider::link(QString code, QString productId)
{
    QPointer self(this);
    _linking = true;
    Q_EMIT changed();
    // Taken before the wait, so the failure text can be made even if the provider is gone by then.
    const Translator &translator = *_app.translator;
    std::optional<QString> failure;
    try {
        co_await _api.linkBarcode(code, productId);
    } catch (const std::exception &error) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SmartLinkSheet.link"));
        failure =
            writeErrorMessage(translator, error, translator.tr(QStringLiteral("common.error")));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SmartLinkSheet.link"));
        failure = translator.tr(QStringLiteral("common.error"));
    }
    if (!self)
        co_return std::nullopt;
    if (failure) {
        _linking = false;
        Q_EMIT changed();
    }
    co_return failure;
}

} // namespace corvanta
