#pragma once

#include "domain/barcode_records.h"
#include "domain/paginated.h"

#include <QObject>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// The shop's own barcodes at "/custom-barcodes", a page of 20 at a time with a search. Loads are
// numbered: an answer that arrives after a newer load began is dropped, so a slow earlier search
// never replaces a newer one.
class CustomBarcodesProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    CustomBarcodesProvider(ApiClient &client, const Translator &translator,
                           QObject *parent = nullptr);

    const std::optional<Paginated<CustomBarcodeRow>> &lastPage() const { return _page; }
    bool isLoading() const { return _loading; }
    const std::optional<QString> &error() const { return _error; }
    int page() const { return _pageNumber; }
    const QString &search() const { return _search; }

    QCoro::Task<> fetch();
    void setSearch(const QString &text);
    void setPage(int page);
    void resetForStoreSwitch();

Q_SIGNALS:
    void changed();

private:
    ApiClient &_client;
    const Translator &_translator;
    std::optional<Paginated<CustomBarcodeRow>> _page;
    bool _loading = true;
    std::optional<QString> _error;
    int _pageNumber = 1;
    QString _search;
    quint64 _sequence = 0;
};

} // namespace corvanta
