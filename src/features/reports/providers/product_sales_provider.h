#pragma once

#include "core/providers/load_status.h"
#include "core/services/report_records.h"
#include "core/services/reports_api_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// Every product sold in a range, paged on the client. A reload that brings fewer pages moves to
// the last page there is; a failed reload keeps the rows it had.
class ProductSalesProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 15;

    // Starts the first load at once.
    ProductSalesProvider(ApiClient &client, const Translator &translator,
                         std::optional<QString> from, std::optional<QString> to,
                         QObject *parent = nullptr);

    const QList<ProductSaleRow> &rows() const { return _rows; }
    bool isLoading() const { return _status.loading(); }
    const std::optional<QString> &error() const { return _status.error(); }
    int page() const { return _page; }
    int totalPages() const;
    void setPage(int page);

    // Never fails.
    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    ReportsApiService _api;
    const Translator &_translator;
    const std::optional<QString> _from;
    const std::optional<QString> _to;
    QList<ProductSaleRow> _rows;
    int _page = 1;
    LoadStatus _status;
};

} // namespace corvanta
