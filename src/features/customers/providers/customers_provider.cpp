/*
 * Loads one page of customers together with the book's figures and keeps the answer to the newest
 * request. Typed text waits out a debounce before it becomes the search in force, while a page
 * change or a store switch loads at once. changed() tells the views when a load begins and when
 * the newest one ends. A ticket taken at the start of a load marks the answers that a later load
 * has overtaken.
 */
#include "features/customers/providers/customers_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/settled.h"

#include <QPointer>

namespace corvanta {

CustomersProvider::CustomersProvider(ApiClient &client, const Translator &translator,
                                     QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
{
    startFetch();
}

CustomersProvider::~CustomersProvider()
{
    _searchDelay.cancel();
}

void CustomersProvider::startFetch()
{
    // fetch() catches everything itself.
    fetch();
}

QCoro::Task<> CustomersProvider::fetch()
{
    QPointer<CustomersProvider> self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();

    // Both requests are under way before the first await, so they run side by side; a failure
    // comes back as a value, to be handled below.
    auto pageTask = settled(_api.getCustomerPage(_page, _search));
    auto statsTask = settled(_api.getStats());
    Settled<Paginated<Customer>> pageAnswer = co_await std::move(pageTask);
    Settled<CustomerStats> statsAnswer = co_await std::move(statsTask);
    // The provider may have been destroyed during the awaits, so `self` is tested before a member
    // is read.
    if (!self || !_status.isLatest(ticket))
        co_return;

    const std::exception_ptr failure = pageAnswer.error ? pageAnswer.error : statsAnswer.error;
    if (!failure) {
        _customers = pageAnswer.value->items;
        _totalPages = std::max<qint64>(1, pageAnswer.value->totalPages);
        _total = pageAnswer.value->total;
        _stats = *statsAnswer.value;
        _status.succeed();
        // With page 5 chosen and 3 pages left, page 3 is loaded, and that load sends the closing
        // changed().
        if (_page > _totalPages) {
            // The list shrank since this page was chosen: show its new last page instead.
            _page = _totalPages;
            co_await fetch();
            co_return;
        }
    } else {
        ErrorReporter::report(failure, QStringLiteral("customers: fetch"));
        std::optional<QString> message;
        // With customers still held, a failed reload keeps them and passes no text.
        if (_customers.isEmpty()) {
            const QString fallback = _translator.tr(QStringLiteral("common.error"));
            message = writeErrorMessage(_translator, failure, fallback);
        }
        _status.fail(std::move(message));
    }
    Q_EMIT changed();
}

void CustomersProvider::setSearch(const QString &text)
{
    _searchText = text;
    _page = 1;
    Q_EMIT changed();
    _searchDelay.run([this] { applySearch(); });
}

void CustomersProvider::applySearch()
{
    const QString candidate = _searchText.size() < kMinSearchLength ? QString() : _searchText;
    if (candidate == _search)
        return;
    _search = candidate;
    startFetch();
}

void CustomersProvider::setPage(int page)
{
    if (page == _page)
        return;
    _page = page;
    startFetch();
}

void CustomersProvider::resetForStoreSwitch()
{
    // A search typed for the old store must not fire after the reset.
    _searchDelay.cancel();
    _customers.clear();
    _stats.reset();
    _searchText.clear();
    _search.clear();
    _page = 1;
    _totalPages = 1;
    _total = 0;
    startFetch();
}

} // namespace corvanta
