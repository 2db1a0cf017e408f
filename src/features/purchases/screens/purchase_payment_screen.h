#pragma once

#include "domain/stock_purchase.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QPushButton;
class QPushButton;

namespace corvanta {

class DecimalField;
class PaymentAllocationProvider;
class PurchasePaymentProvider;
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

    const std::optional<StockPurchaseDetail> &purchase() const;
    PaymentAllocationProvider *allocation() const { return _allocation; }
    const QString &offlineSyncId() const;
    bool inputsLocked() const;
    QCoro::Task<> load(bool quiet = false);
    QCoro::Task<> submit();

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    QWidget *buildForm();
    // The first card: the amount, or the amounts per line.
    QWidget *buildAmountCard();
    QWidget *buildAllocationList();
    // The second card: what is paid now and what stays due, how, the notes and the send.
    QWidget *buildPayCard(bool editable);
    void updateTotals();
    double payingNow() const;
    QString backTarget() const;

    AppContext &_app;
    Router &_router;
    PurchasePaymentProvider *_provider;
    PaymentAllocationProvider *_allocation = nullptr;
    Mode _mode = Mode::total;
    QString _amount;
    QString _method = QStringLiteral("CASH");
    QString _notes;
    bool _submitting = false;
    QWidget *_content = nullptr;
    QLabel *_payingNow = nullptr;
    QLabel *_remaining = nullptr;
    QPushButton *_send = nullptr;
};

} // namespace corvanta
