#pragma once

#include "core/providers/load_status.h"
#include "core/services/sales_api_service.h"
#include "domain/sale.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// One recorded sale: loads it and voids it.
class SaleDetailProvider : public QObject
{
    Q_OBJECT
public:
    // Starts the first load at once.
    SaleDetailProvider(ApiClient &client, const Translator &translator, QString saleId,
                       QObject *parent = nullptr);

    const std::optional<Sale> &sale() const { return _sale; }
    bool isLoading() const { return _status.loading(); }
    bool isVoiding() const { return _voiding; }
    const std::optional<QString> &errorText() const { return _status.error(); }

    // Never fails; a failure drops the sale and shows instead.
    QCoro::Task<> load();
    // None once the sale is voided (and read again), otherwise the text to show.
    QCoro::Task<std::optional<QString>> voidSale();

Q_SIGNALS:
    void changed();

private:
    SalesApiService _api;
    const Translator &_translator;
    const QString _saleId;
    std::optional<Sale> _sale;
    LoadStatus _status;
    bool _voiding = false;
};

} // namespace corvanta
