#pragma once

#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QPushButton;
class QPushButton;

namespace corvanta {

class DecimalField;
class PaymentAllocationController;
class Router;
struct AppContext;

// Records one payment towards a purchase: one amount for the whole purchase, or amounts spread
// over its lines. A payment that got no answer may have reached the backend, so the form stays
// locked until the same payment (with the same sync id) is sent again successfully.
class PurchasePaymentScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { total, products };

    PurchasePaymentScreen(AppContext &app, Router &router, QString purchaseId,
                          QWidget *parent = nullptr);

    const std::optional<StockPurchaseDetail> &purchase() const { return _purchase; }
    PaymentAllocationController *allocation() const { return _allocation; }
    const QString &offlineSyncId() const { return _offlineSyncId; }
    bool inputsLocked() const { return _locked; }
    QCoro::Task<> load(bool quiet = false);
    QCoro::Task<> submit();

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    QWidget *buildForm();
    QWidget *buildAllocationList();
    void updateTotals();
    double payingNow() const;
    QString backTarget() const;

    AppContext &_app;
    Router &_router;
    QString _purchaseId;
    PurchasesApiService _api;
    std::optional<StockPurchaseDetail> _purchase;
    bool _loading = true;
    std::optional<QString> _error;
    PaymentAllocationController *_allocation = nullptr;
    Mode _mode = Mode::total;
    QString _amount;
    QString _method = QStringLiteral("CASH");
    QString _notes;
    QString _offlineSyncId;
    bool _submitting = false;
    bool _locked = false;
    QWidget *_content = nullptr;
    QLabel *_payingNow = nullptr;
    QLabel *_remaining = nullptr;
    QPushButton *_send = nullptr;
};

} // namespace corvanta
