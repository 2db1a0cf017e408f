#pragma once

#include "domain/support_records.h"
#include "features/support/data/support_api_service.h"
#include "features/support/providers/support_live_refresh.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

class ApiClient;
class SupportPhotosProvider;
class Translator;

// One ticket with its thread, reloaded every 20 s while it is open; sends replies with the photos
// of the reply being written, and closes it.
class SupportTicketProvider : public SupportLiveRefresh
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kLivePeriod{20};

    // Starts the first load at once.
    SupportTicketProvider(ApiClient &client, const Translator &translator, AppLifecycle *lifecycle,
                          QString ticketId, const TickerFactory &tickers = qtTickers(),
                          QObject *parent = nullptr);

    const QString &ticketId() const { return _ticketId; }
    const std::optional<SupportTicketDetail> &detail() const { return _detail; }
    bool sending() const { return _pending.has_value(); }
    // The reply on its way, with the photos it carries, until its send ends.
    const std::optional<SupportMessage> &pendingReply() const { return _pending; }
    SupportPhotosProvider &replyPhotos() const { return *_replyPhotos; }

    QCoro::Task<> fetch() { return load(false); }
    // Sends the reply with the photos of `replyPhotos`; none once it is stored (the photos then
    // leave the draft), otherwise the text to show.
    QCoro::Task<std::optional<QString>> sendReply(QString body);
    // None once the ticket is closed, otherwise the text to show.
    QCoro::Task<std::optional<QString>> close();

protected:
    QCoro::Task<> load(bool silent) override;

private:
    SupportApiService _api;
    QString _ticketId;
    std::optional<SupportTicketDetail> _detail;
    std::optional<SupportMessage> _pending;
    SupportPhotosProvider *_replyPhotos;
};

} // namespace corvanta
