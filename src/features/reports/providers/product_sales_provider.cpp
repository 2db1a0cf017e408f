/*
 * Loads the sold products of a fixed range in one request and pages through them locally. Each
 * load takes a ticket, and only the holder of the newest one may store rows or an outcome;
 * changed() announces the start and the end.
 */
#include "features/reports/providers/product_sales_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>

#include <algorithm>

namespace corvanta {

ProductSalesProvider::ProductSalesProvider(ApiClient &client, const Translator &translator,
                                           std::optional<QString> from, std::optional<QString> to,
                                           QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _from(std::move(from))
    , _to(std::move(to))
{
    // load() catches everything itself.
    load();
}

int ProductSalesProvider::totalPages() const
{
    // Rounds up: 31 rows make 3 pages, 30 make 2 and none make 0.
    return int((_rows.size() + kPageSize - 1) / kPageSize);
}

void ProductSalesProvider::setPage(int page)
{
    // The inner max keeps the upper bound at 1 when there are no rows, as std::clamp needs bounds
    // in order.
    const int clamped = std::clamp(page, 1, std::max(1, totalPages()));
    if (clamped == _page)
        return;
    _page = clamped;
    Q_EMIT changed();
}

QCoro::Task<> ProductSalesProvider::load()
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();
    const std::optional<QString> from = _from;
    const std::optional<QString> to = _to;
    try {
        QList<ProductSaleRow> rows = co_await _api.getProductSales(from, to);
        // The provider may be destroyed during the wait, so self must be tested before any member
        // is read.
        if (!self || !_status.isLatest(ticket))
            co_return;
        _rows = std::move(rows);
        _page = std::clamp(_page, 1, std::max(1, totalPages()));
        _status.succeed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("reports: product sales"));
        if (!self || !_status.isLatest(ticket))
            co_return;
        std::optional<QString> message;
        // Rows from an earlier load stay on screen, so the failure then carries no message.
        if (_rows.isEmpty()) {
            const QString fallback = _translator.tr(QStringLiteral("common.error"));
            message = writeErrorMessage(_translator, std::current_exception(), fallback);
        }
        _status.fail(std::move(message));
    }
    Q_EMIT changed();
}

} // namespace corvanta
