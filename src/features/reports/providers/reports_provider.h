#pragma once

#include "core/providers/load_status.h"
#include "core/services/reports_api_service.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <tuple>

namespace corvanta {

class Clock;
class Translator;

// The reports screen's state: the chosen period ("today", "week", "month" or "custom" days), its
// range on the shop's wall clock, and the period's summary, best sellers, revenue per day and
// (when the shop charges tax) tax per rate, loaded together. Only the newest load may change
// what is shown. Figures stay through a failed reload of the same
// range; under a range they were not loaded for, a failure shows the error instead.
class ReportsProvider : public QObject
{
    Q_OBJECT
public:
    struct Range
    {
        QString from;
        QString to;

        friend bool operator==(const Range &, const Range &) = default;
    };

    // Starts the first load. An unknown period counts as "today".
    ReportsProvider(ApiClient &client, const Translator &translator, const Clock &clock,
                    QString period, QString customFrom, QString customTo, QString timeZone,
                    bool taxEnabled, QObject *parent = nullptr);

    static bool isPeriod(const QString &name);

    const QString &period() const { return _period; }
    const QString &customFrom() const { return _customFrom; }
    const QString &customTo() const { return _customTo; }
    const std::optional<ReportSummary> &summary() const { return _summary; }
    const std::optional<TaxReport> &taxReport() const { return _taxReport; }
    const QList<TopProduct> &topProducts() const { return _topProducts; }
    const QList<DailyTrendDay> &trend() const { return _trend; }
    bool loading() const { return _status.loading(); }
    bool loadingTop() const { return _status.loading(); }
    const std::optional<QString> &error() const { return _status.error(); }
    bool taxEnabled() const { return _taxEnabled; }
    // Takes effect at the next load.
    void setTaxEnabled(bool enabled) { _taxEnabled = enabled; }

    Range range() const;
    // The summary's cash out, else its expenses; 0 without a summary.
    double cashOut() const;

    // Never fails.
    QCoro::Task<> fetchAll();
    // "today", "week" or "month"; anything else is ignored.
    void setPeriod(const QString &period);
    void setCustomRange(const QString &from, const QString &to);
    void resetForStoreSwitch();

Q_SIGNALS:
    void changed();

private:
    struct Load;
    template <typename Value, typename Field>
    QCoro::Task<> guarded(QCoro::Task<Value> request, Field *field, Load *load);

    ReportsApiService _api;
    const Translator &_translator;
    const Clock &_clock;
    QString _timeZone;
    QString _period = QStringLiteral("today");
    QString _customFrom;
    QString _customTo;
    std::optional<ReportSummary> _summary;
    std::optional<TaxReport> _taxReport;
    QList<TopProduct> _topProducts;
    QList<DailyTrendDay> _trend;
    LoadStatus _status;
    bool _taxEnabled = false;
    // The range of the summary on screen; a failed load keeps the figures only for this range.
    std::optional<Range> _shownRange;
};

// "2024-03-04" (also "2024-3-4"): year, month and day; nothing unless three whole numbers.
std::optional<std::tuple<int, int, int>> parseYmd(const QString &text);

} // namespace corvanta
