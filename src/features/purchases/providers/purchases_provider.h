#pragma once

#include "core/providers/load_status.h"
#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <utility>

namespace corvanta {

class AppDatabase;
class SyncEngine;

class Clock;
class Translator;

// A period's bounds as the backend reads them; each may be open.
struct PurchaseRange
{
    std::optional<QString> from;
    std::optional<QString> to;
};

// The purchases list: its period, status and search, the loaded page, the summaries and the
// bulk selection. Only the newest load of each kind is applied.
class PurchasesProvider : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;

    PurchasesProvider(ApiClient &client, const Translator &translator, const Clock &clock,
                      QString timeZone, bool canSeeStats, QObject *parent = nullptr);

    const QString &preset() const { return _preset; }
    const QString &customFrom() const { return _customFrom; }
    const QString &customTo() const { return _customTo; }
    const QString &statusFilter() const { return _statusFilter; }
    const QString &search() const { return _search; }
    int page() const { return _page; }
    const QList<StockPurchase> &items() const { return _items; }
    int total() const { return _total; }
    int totalPages() const { return _totalPages; }
    const std::optional<StockPurchaseSummary> &todaySummary() const { return _today; }
    const std::optional<StockPurchaseSummary> &monthSummary() const { return _month; }
    const std::optional<StockPurchaseSummary> &overallSummary() const { return _overall; }
    const std::optional<StockPurchaseSummary> &rangeSummary() const { return _range; }
    bool loading() const { return _status.loading(); }
    bool loaded() const { return _status.hasAnswered(); }
    const std::optional<QString> &error() const { return _status.error(); }
    bool canSeeStats() const { return _canSeeStats; }

    bool selecting() const { return _selecting; }
    bool paying() const { return _paying; }
    // In the order they were chosen, with what each owes as last read.
    const QList<std::pair<QString, double>> &selection() const { return _selected; }
    bool isSelected(const QString &id) const;
    QList<StockPurchase> payable() const;
    bool allPayableSelected() const;
    // What a bulk payment of the selection pays, to the cent: what each chosen purchase owes as
    // last read, on whichever page it was chosen.
    double selectedTotal() const;
    bool hasActiveFilters() const;

    void setPreset(const QString &preset);
    void applyCustomRange(const QString &from, const QString &to);
    // New custom dates; the period stays what it is.
    void setCustomRange(const QString &from, const QString &to);
    void setStatusFilter(const QString &status);
    void setSearch(const QString &text);
    void setPage(int page);
    void clearFilters();

    PurchaseRange rangeForPreset(const QString &preset) const;

    QCoro::Task<> fetch();
    QCoro::Task<> fetchStatic();
    QCoro::Task<> refresh();
    void resetForStoreSwitch();

    void startSelecting(const std::optional<QString> &id = std::nullopt);
    void cancelSelecting();
    void toggleSelected(const QString &id);
    void toggleSelectAll();
    // Throws the backend's failure; the selection then stays.
    QCoro::Task<BulkPayResult> paySelected(QString paymentMethod);

    // Where purchases recorded offline wait; either may be absent (then nothing waits).
    void setOutbox(AppDatabase *database, SyncEngine *sync);
    // A purchase the outbox gave up on is sent again from a fresh count of attempts.
    QCoro::Task<> retryFailed(qint64 rowId);
    // A purchase the outbox gave up on is thrown away; false when it was meanwhile sent or retried.
    QCoro::Task<bool> discardFailed(qint64 rowId);

Q_SIGNALS:
    void changed();

private:
    void reload();
    void select(const StockPurchase &purchase);
    QCoro::Task<> loadSummary(QString preset, LoadStatus::Ticket ticket);
    // None once the page came, else what its failure says.
    QCoro::Task<std::optional<QString>> loadPage(PurchaseRange range, LoadStatus::Ticket ticket);
    QCoro::Task<> loadRangeSummary(PurchaseRange range, LoadStatus::Ticket ticket);

    PurchasesApiService _api;
    AppDatabase *_database = nullptr;
    SyncEngine *_sync = nullptr;
    const Translator &_translator;
    const Clock &_clock;
    QString _timeZone;
    bool _canSeeStats;
    QString _preset = QStringLiteral("month");
    QString _customFrom;
    QString _customTo;
    QString _statusFilter = QStringLiteral("ALL");
    QString _search;
    int _page = 1;
    QList<StockPurchase> _items;
    int _total = 0;
    int _totalPages = 1;
    std::optional<StockPurchaseSummary> _today;
    std::optional<StockPurchaseSummary> _month;
    std::optional<StockPurchaseSummary> _overall;
    std::optional<StockPurchaseSummary> _range;
    LoadStatus _status;
    // Only its tickets count: the summaries show no load state of their own.
    LoadStatus _staticStatus;
    bool _selecting = false;
    bool _paying = false;
    QList<std::pair<QString, double>> _selected;
};

} // namespace corvanta
