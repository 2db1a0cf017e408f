/*
 * Reads one sale by its id and voids it on request, telling listeners of changes through
 * changed(). The constructor starts load(), and a successful voidSale() runs load() again, so the
 * sale shown is what the service returns and not a local edit. Each co_await is followed by a
 * check of self, since the provider can be destroyed while a request is out.
 */
#include "features/sales/providers/sale_detail_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

SaleDetailProvider::SaleDetailProvider(ApiClient &client, const Translator &translator,
                                       QString saleId, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _saleId(std::move(saleId))
{
    // load() catches everything itself.
    load();
}

QCoro::Task<> SaleDetailProvider::load()
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();
    std::optional<Sale> answer;
    std::exception_ptr failure;
    try {
        // The copy lives in the coroutine frame, so it outlasts the provider.
        const QString id = _saleId;
        answer = co_await _api.getSale(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("sales: detail"));
    // An overtaken load still reports its failure above, but may not touch the sale or the status.
    if (!_status.isLatest(ticket))
        co_return;
    _sale = std::move(answer);
    if (_sale) {
        _status.succeed();
    } else {
        const QString fallback = _translator.tr(QStringLiteral("common.error"));
        _status.fail(writeErrorMessage(_translator, failure, fallback));
    }
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> SaleDetailProvider::voidSale()
{
    QPointer self(this);
    _voiding = true;
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        const QString id = _saleId;
        co_await _api.voidSale(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    std::optional<QString> problem;
    if (failure) {
        ErrorReporter::report(failure, QStringLiteral("sales: void"));
        problem =
            writeErrorMessage(_translator, failure, _translator.tr(QStringLiteral("common.error")));
    } else {
        // _voiding stays true until this read ends. If the read fails, the result is still none
        // and the error shows through errorText().
        co_await load();
        if (!self)
            co_return std::nullopt;
    }
    _voiding = false;
    Q_EMIT changed();
    co_return problem;
}

} // namespace corvanta
