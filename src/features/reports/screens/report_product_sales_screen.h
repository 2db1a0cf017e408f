#pragma once

#include "features/reports/providers/product_sales_provider.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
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
    static constexpr int kPageSize = ProductSalesProvider::kPageSize;

    ReportProductSalesScreen(AppContext &app, Router &router, ProductSalesRouteArgs args,
                             QWidget *parent = nullptr);

    QCoro::Task<> load() { return _provider->load(); }
    const QList<ProductSaleRow> &rows() const { return _provider->rows(); }
    bool isLoading() const { return _provider->isLoading(); }
    const std::optional<QString> &error() const { return _provider->error(); }
    int page() const { return _provider->page(); }
    int totalPages() const { return _provider->totalPages(); }
    void setPage(int page) { _provider->setPage(page); }
    // The reports of the period this page was opened from.
    QString backLocation() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    // The table stays across loads, its lines updated in place; it is made again when the
    // number of lines on the page changes.
    void renderBody();
    void makeTable(const QList<ProductSaleRow> &shown);
    void showLines(const QList<ProductSaleRow> &shown);
    QWidget *pageBar();

    struct Line
    {
        QLabel *name = nullptr;
        // Units, takings, profit.
        QList<QLabel *> figures;
    };

    AppContext &_app;
    Router &_router;
    ProductSalesRouteArgs _args;
    ProductSalesProvider *_provider;
    QVBoxLayout *_body = nullptr;
    QWidget *_content = nullptr;
    QWidget *_table = nullptr;
    QWidget *_standIn = nullptr;
    QWidget *_pageBar = nullptr;
    QList<Line> _lines;
    QList<QLabel *> _totalCells;
};

} // namespace corvanta
