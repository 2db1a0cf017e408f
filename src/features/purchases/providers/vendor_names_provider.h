#pragma once

#include "features/purchases/data/purchases_api_service.h"

#include <QObject>
#include <QStringList>

#include <QCoroTask>

namespace corvanta {

// The vendor names the backend knows, offered as suggestions when a purchase is edited. A failed
// fetch is reported and keeps the names fetched before.
class VendorNamesProvider : public QObject
{
    Q_OBJECT

public:
    explicit VendorNamesProvider(ApiClient &client, QObject *parent = nullptr);

    const QStringList &names() const { return _names; }
    QCoro::Task<> load();

private:
    PurchasesApiService _api;
    QStringList _names;
};

} // namespace corvanta
