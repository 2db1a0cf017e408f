#pragma once

#include "core/providers/load_status.h"
#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class QObject;

namespace corvanta {

class Translator;

// A purchase read for a load: the purchase, or the text that says why it could not be read.
struct FetchedPurchase
{
    std::optional<StockPurchaseDetail> purchase;
    QString problem;
};

// Reads purchase `id` for the load of `owner` that holds `ticket` of its `status`. A failure is
// reported under `reportContext` whatever becomes of the load. None when the answer is no longer
// wanted: `owner` has gone, or a newer load has started.
QCoro::Task<std::optional<FetchedPurchase>>
fetchPurchaseFor(QObject *owner, const LoadStatus &status, LoadStatus::Ticket ticket,
                 PurchasesApiService api, const Translator &translator, QString id,
                 QString reportContext);

} // namespace corvanta
