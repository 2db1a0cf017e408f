#pragma once

#include "domain/barcode_records.h"
#include "domain/customer.h"
#include "domain/json.h"
#include "domain/product.h"

#include <QList>
#include <QString>

#include <QCoroTask>

namespace corvanta {

class ApiClient;
class Clock;

// The till's backend requests that the offline catalogue does not already make: the server
// product search, the suggestions and the link for a scanned code the catalogue does not know,
// and the customer search and creation of checkout. Failures reach the caller: ApiException from
// the client, MalformedResponseException for an answer of the wrong shape.
class PosApiService
{
public:
    static constexpr int kSearchLimit = 100;
    static constexpr int kCustomerLimit = 40;

    PosApiService(ApiClient &client, const Clock &clock)
        : _client(&client)
        , _clock(&clock)
    {}

    // The first kSearchLimit products for the text, most popular first; only loose goods when
    // asked. An empty text searches nothing.
    QCoro::Task<QList<Product>> getProducts(QString search, bool looseOnly) const;
    QCoro::Task<QList<SmartSuggestion>> getSmartSuggestions(QString code) const;
    // Adds the code to the product as its primary barcode, labelled "Lot " and the month.
    QCoro::Task<> linkBarcode(QString code, QString productId) const;
    QCoro::Task<QList<Customer>> searchCustomers(QString search) const;
    QCoro::Task<Customer> createCustomer(JsonObject customer) const;

    // "Lot Mar 2025": the English month of the local date, whatever the user's language.
    static QString lotLabel(Instant now);

private:
    ApiClient *_client;
    const Clock *_clock;
};

} // namespace corvanta
