#pragma once

#include "domain/customer.h"
#include "domain/sale.h"
#include "features/customers/data/customers_api_service.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

class Router;
struct AppContext;

// One customer's page: who they are and what they owe, a payment against the due with a tender
// and a note, and their history as the credit ledger and their sales.
class CustomerDetailScreen : public QWidget
{
    Q_OBJECT
public:
    CustomerDetailScreen(AppContext &app, Router &router, QString id, QWidget *parent = nullptr);

    bool isLoading() const { return _loading; }
    const std::optional<Customer> &customer() const { return _customer; }
    const QString &offlineSyncId() const { return _offlineSyncId; }
    QCoro::Task<> load();

Q_SIGNALS:
    void loaded();

private:
    void render();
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
    const QString _customerId;
    CustomersApiService _api;
    std::optional<Customer> _customer;
    QList<ledger::CustomerTransaction> _ledger;
    QList<Sale> _sales;
    bool _loading = true;
    std::optional<QString> _error;
    QString _amountText;
    QString _notesText;
    QString _method;
    QString _offlineSyncId;
    bool _saving = false;
    bool _showSales = false;
    quint64 _generation = 0;
    QWidget *_content = nullptr;
    QLineEdit *_amount = nullptr;
    QPushButton *_submit = nullptr;
    QWidget *_overDue = nullptr;
};

} // namespace corvanta
