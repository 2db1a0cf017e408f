#pragma once

#include "domain/customer.h"
#include "domain/product.h"

#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace corvanta {

class Debouncer;

// The state of the command palette: the query, the product and customer hits of the latest
// query, and the highlighted row. Answers that come back after the query changed are dropped.
class CommandPaletteProvider : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kCustomerDelay{300};

    struct Sources
    {
        std::function<QCoro::Task<QList<Product>>(QString text)> searchProducts;
        std::function<QCoro::Task<QList<Customer>>(QString text)> searchCustomers;
    };

    CommandPaletteProvider(Sources sources, QStringList roles, QObject *parent = nullptr);
    ~CommandPaletteProvider() override;

    const QString &query() const { return _query; }
    const QList<Product> &products() const { return _products; }
    const QList<Customer> &customers() const { return _customers; }
    const QStringList &roles() const { return _roles; }
    int activeIndex() const { return _activeIndex; }

    // On every edit of the field.
    void setQuery(const QString &text);
    // Held within the rows (none: stays 0).
    void moveActive(int by, int rowCount);
    void setActive(int index);

Q_SIGNALS:
    // The hits changed (the highlight is back on the first row).
    void changed();
    void activeChanged();

private:
    QCoro::Task<> loadProducts(QString text);
    QCoro::Task<> loadCustomers(QString text);

    Sources _sources;
    QStringList _roles;
    QString _query;
    QList<Product> _products;
    QList<Customer> _customers;
    QString _lastCustomerQuery;
    int _activeIndex = 0;
    std::unique_ptr<Debouncer> _debounce;
};

// GET "/customers" with the search text and a limit of 6.
QCoro::Task<QList<Customer>> fetchPaletteCustomers(class ApiClient *api, QString text);

} // namespace corvanta
