#pragma once

#include "core/offline/catalog_pools.h"
#include "core/providers/load_status.h"
#include "domain/barcode_records.h"
#include "features/pos/data/pos_api_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

struct AppContext;

// The products a scanned code that no product has may belong to (from the offline catalogue, else
// from the backend), and the link of the code to one of them. Only the answer for the newest code
// fills the list.
class SmartLinkProvider : public QObject
{
    Q_OBJECT
public:
    // Does not load.
    SmartLinkProvider(AppContext &app, QObject *parent = nullptr);

    bool isLoading() const { return _status.loading(); }
    bool isLinking() const { return _linking; }
    const QList<SmartSuggestion> &suggestions() const { return _suggestions; }
    // The suggestions that match a search text; the whole catalogue's when it was read from one.
    QList<SmartSuggestion> matching(const QString &text) const;

    // Never fails; a failure leaves no suggestions.
    QCoro::Task<> fetch(QString code);
    // None once the backend took the link (the provider stays linking), otherwise the text to
    // show.
    QCoro::Task<std::optional<QString>> link(QString code, QString productId);

Q_SIGNALS:
    void changed();

private:
    AppContext &_app;
    PosApiService _api;
    LoadStatus _status;
    bool _linking = false;
    CatalogPoolPtr _pool;
    QList<SmartSuggestion> _suggestions;
};

} // namespace corvanta
