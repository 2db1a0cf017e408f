#pragma once

#include "domain/json.h"
#include "domain/supplier.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// Changes a stock purchase's header. None once saved, otherwise the text to show.
QCoro::Task<std::optional<QString>> updatePurchase(ApiClient &client, const Translator &translator,
                                                   QString id, JsonObject body);

// The answer of a supplier's save: the supplier as the backend keeps it, else the text to show.
struct SupplierSaved
{
    std::optional<Supplier> supplier{};
    QString error{};
};

// Adds a supplier (no id) or changes one. A name another supplier has is told as such.
QCoro::Task<SupplierSaved> saveSupplier(ApiClient &client, const Translator &translator,
                                        std::optional<QString> id, QString name, QString notes,
                                        QString phone);

} // namespace corvanta
