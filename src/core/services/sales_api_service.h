#pragma once

#include "domain/paginated.h"
#include "domain/sale.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// The backend's recorded sales: pages of them, one with its lines, and voiding one. A sale id
// travels as one encoded path segment; an empty, "." or ".." id is refused with
// std::invalid_argument before anything is sent. Failures reach the caller unchanged.
class SalesApiService
{
public:
    explicit SalesApiService(ApiClient &client)
        : _client(&client)
    {}

    struct PageQuery
    {
        int limit = 20;
        int page = 1;
        QString search;
        // Sent only when exactly "COMPLETED" or "VOIDED".
        QString status;
        std::optional<QString> from;
        std::optional<QString> to;
    };

    QCoro::Task<Paginated<Sale>> getSales(PageQuery query) const;
    QCoro::Task<Sale> getSale(QString id) const;
    QCoro::Task<> voidSale(QString id) const;

private:
    ApiClient *_client;
};

} // namespace corvanta
