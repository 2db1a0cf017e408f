#pragma once

#include "domain/customer.h"
#include "domain/sale.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

class BusyButton;
class CustomerDetailProvider;
class CustomerPayment;
class Router;
struct AppContext;

// One customer's page: who they are and what they owe, a payment against the due with a tender
// and a note, and their history as the credit ledger and their sales.
class CustomerDetailScreen : public QWidget
{
    Q_OBJECT
public:
    CustomerDetailScreen(AppContext &app, Router &router, QString id, QWidget *parent = nullptr);

    bool isLoading() const;
    const std::optional<Customer> &customer() const;
    const QString &offlineSyncId() const;

private:
    void render();
    QWidget *buildMissing();
    QWidget *buildPage();
    QWidget *buildHeader();
    QWidget *buildLeftColumn();
    QWidget *buildHistory();
    QWidget *ledgerRow(const ledger::CustomerTransaction &entry);
    QWidget *saleRow(const Sale &sale);
    void amountEdited();
    QCoro::Task<> receivePayment();
    QCoro::Task<> edit();

    AppContext &_app;
    Router &_router;
    CustomerDetailProvider *_provider;
    CustomerPayment *_payment;
    QString _amountText;
    QString _notesText;
    QString _method;
    bool _showSales = false;
    QWidget *_content = nullptr;
    QLineEdit *_amount = nullptr;
    BusyButton *_submit = nullptr;
    QWidget *_overDue = nullptr;
};

} // namespace corvanta
