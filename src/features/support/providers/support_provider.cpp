#include "features/support/providers/support_provider.h"

#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

SupportProvider::SupportProvider(ApiClient &client, const Translator &translator,
                                 AppLifecycle *lifecycle, const TickerFactory &tickers,
                                 QObject *parent)
    : SupportLiveRefresh(translator, lifecycle, kLivePeriod, tickers, parent)
    , _api(client)
{
    fetch();
}

QCoro::Task<> SupportProvider::load(bool silent)
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = beginLoad(silent);
    std::optional<QList<SupportTicket>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await _api.getTickets();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("support: load tickets"));
    if (!isLatest(ticket))
        co_return;
    if (answer)
        _tickets = *std::move(answer);
    endLoad(failure, !_tickets.isEmpty());
}

QCoro::Task<std::optional<QString>> SupportProvider::createTicket(QString topicId, QString subject,
                                                                  QString body,
                                                                  QMap<QString, QString> context,
                                                                  QStringList attachmentIds)
{
    QPointer self(this);
    const SupportApiService api = _api;
    std::optional<QString> id;
    try {
        id = co_await api.createTicket(topicId, subject, body, context, attachmentIds);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("support: create ticket"));
    }
    // A failed create keeps its photos: the backend may have stored the ticket and only its answer
    // was lost, and it clears photos that no ticket took in time.
    // A ticket may exist now, whatever becomes of the list.
    if (id && self)
        co_await fetch();
    co_return id;
}

} // namespace corvanta
