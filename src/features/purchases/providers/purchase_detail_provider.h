#pragma once

#include "core/providers/load_status.h"
#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// One stock purchase in full, and what may be done to it: delete it, undo one of its payments.
class PurchaseDetailProvider : public QObject
{
    Q_OBJECT
public:
    // Does not load.
    PurchaseDetailProvider(ApiClient &client, const Translator &translator, QString purchaseId,
                           QObject *parent = nullptr);

    const QString &purchaseId() const { return _purchaseId; }
    const std::optional<StockPurchaseDetail> &purchase() const { return _purchase; }
    bool isLoading() const { return _status.loading(); }
    const std::optional<QString> &error() const { return _status.error(); }

    // Never fails. A quiet load keeps the purchase shown while it runs; a failure of either kind
    // puts the error in the purchase's place.
    QCoro::Task<> load(bool quiet = false);
    // None once done, otherwise the text to show.
    QCoro::Task<std::optional<QString>> deletePurchase();
    QCoro::Task<std::optional<QString>> deletePayment(QString paymentId);

Q_SIGNALS:
    void changed();

private:
    PurchasesApiService _api;
    const Translator &_translator;
    const QString _purchaseId;
    std::optional<StockPurchaseDetail> _purchase;
    LoadStatus _status;
};

} // namespace corvanta
