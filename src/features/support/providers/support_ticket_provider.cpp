/*
 * Loads one ticket with its messages, sends replies to it and closes it. All reloads, whether from
 * the constructor, the ticker, a resume, a refresh or a finished reply or close, run through
 * load(), which replaces _detail with the newest load's answer. While a reply is on its way,
 * _pending holds a copy of it beside _detail, and changed() is emitted when it is set and when it
 * is cleared.
 */
#include "features/support/providers/support_ticket_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "features/support/providers/support_photos_provider.h"

#include <QPointer>

namespace corvanta {

SupportTicketProvider::SupportTicketProvider(ApiClient &client, const Translator &translator,
                                             AppLifecycle *lifecycle, QString ticketId,
                                             const TickerFactory &tickers, QObject *parent)
    : SupportLiveRefresh(translator, lifecycle, kLivePeriod, tickers, parent)
    , _api(client)
    , _ticketId(std::move(ticketId))
    , _replyPhotos(new SupportPhotosProvider(client, translator, this))
{
    fetch();
}

QCoro::Task<> SupportTicketProvider::load(bool silent)
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = beginLoad(silent);
    std::optional<SupportTicketDetail> answer;
    std::exception_ptr failure;
    try {
        const QString id = _ticketId;
        answer = co_await _api.getTicket(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Reported before the ticket check, so the failure of an overtaken load is still recorded
    // while the visible status ignores it.
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("support: load ticket"));
    if (!isLatest(ticket))
        co_return;
    if (answer)
        _detail = *std::move(answer);
    // A failed load leaves an earlier _detail in place; the second argument is then true and no
    // error text is written.
    endLoad(failure, _detail.has_value());
}

QCoro::Task<std::optional<QString>> SupportTicketProvider::sendReply(QString body)
{
    QPointer self(this);
    SupportMessage pending;
    pending.body = body;
    pending.attachments = _replyPhotos->attachments();
    // Fixed before the first suspension. A photo added while the reply travels is not in this
    // list, so sent(ids) leaves it in the draft.
    const QStringList ids = _replyPhotos->ids();
    _pending = pending;
    // Photos of a reply on its way belong to it, even when the thread closes meanwhile.
    _replyPhotos->hold(true);
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        const QString id = _ticketId;
        co_await _api.addMessage(id, body, ids);
    } catch (...) {
        failure = std::current_exception();
    }
    // Nullopt is also the answer for success, so a caller has to check its own lifetime before it
    // reads the result.
    if (!self)
        co_return std::nullopt;
    std::optional<QString> problem;
    if (failure) {
        ErrorReporter::report(failure, QStringLiteral("support: send reply"));
        problem = writeErrorMessage(translator(), failure,
                                    translator().tr(QStringLiteral("support.replyFailed")));
    } else {
        // A stored reply counts as sent even when this reload fails.
        co_await fetch();
        if (!self)
            co_return std::nullopt;
        // The photos and _pending are kept until the reload has ended, so the reply does not
        // vanish from view before the new thread can show it.
        _replyPhotos->sent(ids);
    }
    _replyPhotos->hold(false);
    _pending.reset();
    Q_EMIT changed();
    co_return problem;
}

QCoro::Task<std::optional<QString>> SupportTicketProvider::close()
{
    QPointer self(this);
    try {
        const QString id = _ticketId;
        co_await _api.closeTicket(id);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("support: close ticket"));
        if (!self)
            co_return std::nullopt;
        const QString problem = writeErrorMessage(translator(), std::current_exception(),
                                                  translator().tr(QStringLiteral("common.error")));
        co_return problem;
    }
    if (!self)
        co_return std::nullopt;
    // Nothing here marks the ticket as closed: the new status comes with this reload, and _detail
    // keeps the old one if the reload fails.
    co_await fetch();
    co_return std::nullopt;
}

} // namespace corvanta
