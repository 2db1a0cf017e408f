#pragma once

#include "core/printing/print_failure.h"
#include "core/services/sales_api_service.h"
#include "domain/sale.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QVBoxLayout;

namespace corvanta {

class Router;
struct AppContext;
struct ReceiptData;

// One recorded sale as a receipt: the store's head lines, the lines, the payment and the totals.
// It prints the receipt again and lets owners and administrators void a completed sale.
class SaleDetailScreen : public QWidget
{
    Q_OBJECT
public:
    SaleDetailScreen(AppContext &app, Router &router, QString id, QWidget *parent = nullptr);

    bool isLoading() const { return _loading; }
    bool isVoiding() const { return _voiding; }
    const std::optional<Sale> &sale() const { return _sale; }
    const std::optional<QString> &errorText() const { return _errorText; }
    // Whether the signed-in user may void the shown sale.
    bool mayVoid() const;
    ReceiptData receiptData() const;

    QCoro::Task<> load();
    QCoro::Task<> reprint();
    QCoro::Task<> confirmVoid();

Q_SIGNALS:
    void loaded();

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    QWidget *receiptCard();
    QWidget *actions();
    QWidget *printFailureBar();
    QCoro::Task<> printWithSystemDialog();
    QCoro::Task<> voidNow();

    AppContext &_app;
    Router &_router;
    const QString _saleId;
    SalesApiService _api;
    std::optional<Sale> _sale;
    bool _loading = true;
    bool _voiding = false;
    std::optional<QString> _errorText;
    std::optional<PrintFailure> _printFailure;
    QVBoxLayout *_body = nullptr;
};

} // namespace corvanta
