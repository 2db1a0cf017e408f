#pragma once

#include "core/providers/load_status.h"
#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// One payment towards a purchase: the purchase it goes to, and the payment's send. Each payment
// carries an offline sync id, the same on every resend; one that got no answer may have reached
// the backend, so it stays locked, with its sync id, until a send of it is answered or a fresh
// reading of the purchase shows what the backend holds, after which the next payment is a new one
// with a new sync id.
class PurchasePaymentProvider : public QObject
{
    Q_OBJECT
public:
    // Does not load.
    PurchasePaymentProvider(ApiClient &client, const Translator &translator, QString purchaseId,
                            QObject *parent = nullptr);

    const QString &purchaseId() const { return _purchaseId; }
    const std::optional<StockPurchaseDetail> &purchase() const { return _purchase; }
    const std::optional<QString> &error() const { return _status.error(); }
    const QString &offlineSyncId() const { return _offlineSyncId; }
    bool isLocked() const { return _locked; }

    // Never fails; true when the purchase came. A failed quiet load keeps the purchase shown
    // without an error.
    QCoro::Task<bool> load(bool quiet = false);
    // Sends `payment` with the sync id. None once recorded, otherwise the text to show.
    QCoro::Task<std::optional<QString>> record(PaymentRequest payment);

private:
    PurchasesApiService _api;
    const Translator &_translator;
    const QString _purchaseId;
    std::optional<StockPurchaseDetail> _purchase;
    LoadStatus _status;
    QString _offlineSyncId;
    bool _locked = false;
};

} // namespace corvanta
