#pragma once

#include "features/customers/data/customers_api_service.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// A payment against customers' dues. Each payment carries an offline sync id that a retry of the
// same payment keeps, so that the server can tell a repeat; a recorded payment makes way for a new
// one.
class CustomerPayment : public QObject
{
    Q_OBJECT
public:
    // `reportContext` names the failures it reports.
    CustomerPayment(ApiClient &client, const Translator &translator, QString reportContext,
                    QObject *parent = nullptr);

    const QString &offlineSyncId() const { return _offlineSyncId; }
    bool isSaving() const { return _saving; }

    // None once recorded, otherwise the text to show.
    QCoro::Task<std::optional<QString>> record(QString customerId, QString method, double amount,
                                               QString notes = {});

private:
    CustomersApiService _api;
    const Translator &_translator;
    const QString _reportContext;
    QString _offlineSyncId;
    bool _saving = false;
};

// Adds a customer (no id) or changes one. None once saved, otherwise the text to show.
QCoro::Task<std::optional<QString>> saveCustomer(ApiClient &client, const Translator &translator,
                                                 std::optional<QString> id, QString name,
                                                 QString phone, QString address);

} // namespace corvanta
