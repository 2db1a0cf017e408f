#pragma once

#include "core/services/day_close_api_service.h"
#include "core/shop/day_close.h"
#include "core/shop/shop_time.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

struct AppContext;
class Translator;

// The count of the cash drawer at the end of one shop day: the day as the backend has it, the
// typed opening float and count, what the drawer should hold and the verdict, and the save. The
// shop day is fixed when the provider is made and stays while it lives.
class DayCloseProvider : public QObject
{
    Q_OBJECT

public:
    // Larger counts are refused as typed: no shop drawer holds that much.
    static constexpr double kMaxCount = 9'999'999;

    enum class Phase {
        loading,
        failed, // the load failed: loadError() says why
        open,   // the day can be counted and saved
        closed, // the day was closed before: day()->close holds its figures
    };

    explicit DayCloseProvider(AppContext &app, QObject *parent = nullptr);

    Phase phase() const;
    const QString &loadError() const { return _loadError; }
    // The loaded day; none until the load succeeds.
    const std::optional<DayCloseState> &day() const { return _day; }
    bool isSaving() const { return _saving; }
    const QString &countedText() const { return _countedText; }

    // The typed float; empty or unreadable counts as 0, never as the suggested float.
    double openingFloat() const;
    double counted() const;
    // What the drawer should hold: 0 until the day has loaded.
    double expected() const;
    // Counted minus expected, in cents.
    double difference() const;
    // None while nothing is counted.
    std::optional<DifferenceKind> verdict() const;
    bool canSave() const;

    void setOpeningFloatText(const QString &text);
    // Takes the counted text unless it counts more than kMaxCount; false when refused.
    bool setCountedText(const QString &text);

    // Asks for the day once; a failure is reported and worded, never thrown.
    QCoro::Task<> load();
    // Saves the count when it can be saved; `saved` or `saveFailed` tells how it went, and a
    // failure keeps the typed values for another try.
    QCoro::Task<> save();

Q_SIGNALS:
    void changed();
    void saved();
    void saveFailed(const QString &message);

private:
    QString failureText(const std::exception_ptr &failure) const;

    DayCloseApiService _api;
    const Translator &_translator;
    QString _businessDate;
    DayRange _range;
    bool _loading = true;
    QString _loadError;
    std::optional<DayCloseState> _day;
    QString _openingFloatText;
    QString _countedText;
    bool _saving = false;
};

} // namespace corvanta
