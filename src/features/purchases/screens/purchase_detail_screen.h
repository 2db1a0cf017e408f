#pragma once

#include "domain/stock_purchase.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class PurchaseDetailProvider;
class Router;
class VendorNamesProvider;
class WindowSize;
struct AppContext;

// One stock purchase in full: its money, lines, payments and notes, with the payment, delete and
// undo actions that the user's roles allow.
class PurchaseDetailScreen : public QWidget
{
    Q_OBJECT

public:
    PurchaseDetailScreen(AppContext &app, Router &router, QString purchaseId,
                         QWidget *parent = nullptr);

    const std::optional<StockPurchaseDetail> &purchase() const;
    bool loading() const;
    // A quiet load keeps the page in place; a failed quiet load keeps what is shown.
    QCoro::Task<> load(bool quiet = false);

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    QWidget *buildContent();
    QWidget *actionButtons(bool narrow);
    QWidget *vendorLink(const QString &name, const QString &supplierId);
    QWidget *itemRow(const StockPurchaseItem &item);
    QWidget *paymentRow(const StockPurchasePayment &payment, bool mayUndo);
    QCoro::Task<> openEdit();
    QCoro::Task<> confirmDelete();
    QCoro::Task<> confirmUndo(StockPurchasePayment payment);

    AppContext &_app;
    Router &_router;
    PurchaseDetailProvider *_provider;
    VendorNamesProvider *_vendors;
    WindowSize *_windowSize = nullptr;
    // The width class the page was built for: 0 below `Breakpoints::medium`, 1 below
    // `Breakpoints::wide`, 2 from there on.
    int _widthClass = 0;
    QWidget *_content = nullptr;
};

} // namespace corvanta
