/*
 * Keeps one page of custom barcode rows from the backend for a view. The constructor, the setters
 * and the store reset start fetch(), which builds its query from the search text and page number
 * held at that moment. They do not wait for it: the outcome, rows or an error text, is announced
 * through changed().
 */
#include "features/products/providers/custom_barcodes_provider.h"

#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "domain/json_body.h"

#include <QPointer>

namespace corvanta {

CustomBarcodesProvider::CustomBarcodesProvider(ApiClient &client, const Translator &translator,
                                               QObject *parent)
    : QObject(parent)
    , _client(client)
    , _translator(translator)
{
    fetch();
}

QCoro::Task<> CustomBarcodesProvider::fetch()
{
    QPointer self(this);
    const quint64 sequence = ++_sequence;
    _loading = true;
    Q_EMIT changed();
    ApiRequestOptions options;
    if (!_search.isEmpty())
        options.query.append({QStringLiteral("search"), _search});
    options.query.append({QStringLiteral("page"), QString::number(_pageNumber)});
    options.query.append({QStringLiteral("limit"), QString::number(kPageSize)});
    const QString path = QStringLiteral("/products/custom-barcodes");
    try {
        const ApiResponse answer = co_await _client.get(path, std::move(options));
        Paginated<CustomBarcodeRow> rows = Paginated<CustomBarcodeRow>::fromJson(
            objectBody(answer.data, "custom-barcodes"), &CustomBarcodeRow::fromJson);
        // The null test comes first: once the provider is destroyed, _sequence may not be read. A
        // superseded load also leaves _loading alone, because the newer load is still running and
        // clears it itself.
        if (!self || sequence != _sequence)
            co_return;
        _page = std::move(rows);
        _error.reset();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("CustomBarcodesProvider.fetch"));
        if (!self || sequence != _sequence)
            co_return;
        // With rows from an earlier load still there, a failure sets no error text and those rows
        // stay.
        if (!_page || _page->items.isEmpty())
            _error = writeErrorMessage(_translator, failure,
                                       _translator.tr(QStringLiteral("common.error")));
    }
    _loading = false;
    Q_EMIT changed();
}

void CustomBarcodesProvider::setSearch(const QString &text)
{
    if (text == _search)
        return;
    _search = text;
    // The old page number may lie past the end of the new result, so a new search starts at page
    // 1.
    _pageNumber = 1;
    fetch();
}

void CustomBarcodesProvider::setPage(int page)
{
    if (page == _pageNumber)
        return;
    _pageNumber = page;
    fetch();
}

void CustomBarcodesProvider::resetForStoreSwitch()
{
    _search.clear();
    _pageNumber = 1;
    // Loads even when search and page were at their defaults already, since the same query now
    // concerns another store.
    fetch();
}

} // namespace corvanta
