#pragma once

#include "core/services/reports_api_service.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QVBoxLayout;

namespace corvanta {

class Router;
struct AppContext;

// What the sales per product location carries: the range, and the reports period to go back to.
struct ProductSalesRouteArgs
{
    std::optional<QString> from{};
    std::optional<QString> to{};
    QString period{};
    QString customFrom{};
    QString customTo{};
};

// Every product sold in a range with its units, takings and profit, fifteen rows to a page kept
// on the client, and a total line over all of them. A reload that brings fewer pages shows the
// last page there is.
class ReportProductSalesScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 15;

    ReportProductSalesScreen(AppContext &app, Router &router, ProductSalesRouteArgs args,
                             QWidget *parent = nullptr);

    QCoro::Task<> load();
    const QList<ProductSaleRow> &rows() const { return _rows; }
    bool isLoading() const { return _loading; }
    const std::optional<QString> &error() const { return _error; }
    int page() const { return _page; }
    int totalPages() const;
    void setPage(int page);
    // The reports of the period this page was opened from.
    QString backLocation() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void renderBody();
    QWidget *table();
    QWidget *pageBar();

    AppContext &_app;
    Router &_router;
    ProductSalesRouteArgs _args;
    ReportsApiService _api;
    QList<ProductSaleRow> _rows;
    bool _loading = true;
    int _page = 1;
    std::optional<QString> _error;
    quint64 _generation = 0;
    QVBoxLayout *_body = nullptr;
    QWidget *_content = nullptr;
};

} // namespace corvanta
