#include "features/support/providers/support_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

SupportProvider::SupportProvider(ApiClient &client, const Translator &translator,
                                 AppLifecycle *lifecycle, const TickerFactory &tickers,
                                 QObject *parent)
    : SupportLiveRefresh(lifecycle, kLivePeriod, tickers, parent)
    , _api(client)
    , _translator(translator)
{
    fetch();
}

QCoro::Task<> SupportProvider::load(bool silent)
{
    QPointer self(this);
    const quint64 number = takeLoadNumber();
    if (!silent) {
        _loading = true;
        _visibleLoad = number;
        Q_EMIT changed();
    }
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
    if (acceptAnswer(number)) {
        if (answer) {
            _tickets = *std::move(answer);
            _error.reset();
        } else if (_tickets.isEmpty()) {
            _error = writeErrorMessage(_translator, failure,
                                       _translator.tr(QStringLiteral("common.error")));
        }
    }
    if (!silent && number == _visibleLoad)
        _loading = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> SupportProvider::createTicket(QString topicId, QString subject,
                                                                  QString body,
                                                                  QMap<QString, QString> context,
                                                                  QStringList attachmentIds)
{
    QPointer self(this);
    try {
        const QString id =
            co_await _api.createTicket(topicId, subject, body, context, attachmentIds);
        // The ticket exists now, whatever becomes of the list.
        if (!self)
            co_return id;
        co_await fetch();
        co_return id;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("support: create ticket"));
        co_return std::nullopt;
    }
}

} // namespace corvanta
