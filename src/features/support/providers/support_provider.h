#pragma once

#include "domain/support_records.h"
#include "features/support/data/support_api_service.h"
#include "features/support/providers/support_live_refresh.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// The user's support tickets, reloaded every minute while the list is open, and the opening of a
// new ticket.
class SupportProvider : public SupportLiveRefresh
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kLivePeriod{60};

    // Starts the first load at once.
    SupportProvider(ApiClient &client, const Translator &translator, AppLifecycle *lifecycle,
                    const TickerFactory &tickers = qtTickers(), QObject *parent = nullptr);

    const QList<SupportTicket> &tickets() const { return _tickets; }

    QCoro::Task<> fetch() { return load(false); }
    QCoro::Task<> refresh() { return refreshNow(); }
    // The new ticket's id (empty when the backend named none), or none when it failed; the list
    // reloads after a success, and the photos of a ticket not opened are discarded.
    QCoro::Task<std::optional<QString>> createTicket(QString topicId, QString subject, QString body,
                                                     QMap<QString, QString> context,
                                                     QStringList attachmentIds);

protected:
    QCoro::Task<> load(bool silent) override;

private:
    SupportApiService _api;
    QList<SupportTicket> _tickets;
};

} // namespace corvanta
