#pragma once

#include "core/widgets/sheet_dialog.h"
#include "domain/instant.h"

#include <QCoroTask>

#include <optional>

class QLabel;
class QPushButton;

namespace corvanta {

struct AppContext;

// The first and last day of a promotion on the shop's calendar: the first day from 00:00:00.000,
// the last until 23:59:59.999, held as UTC values whose fields are the shop's wall clock. Both
// none removes the schedule.
struct PromoSchedule
{
    std::optional<Instant> startsAt;
    std::optional<Instant> endsAt;
};

// Sets or clears the days of one product's promotion. It changes nothing by itself.
class PromoScheduleDialog : public SheetDialog
{
    Q_OBJECT
public:
    PromoScheduleDialog(QWidget *context, AppContext &app, const QString &productName,
                        std::optional<Instant> startsAt, std::optional<Instant> endsAt,
                        Instant now);

    // The chosen schedule; an empty one when cleared; none when dismissed.
    static QCoro::Task<std::optional<PromoSchedule>>
    show(QWidget *context, AppContext &app, QString productName, std::optional<Instant> startsAt,
         std::optional<Instant> endsAt, Instant now);

    bool endBeforeStart() const;
    bool endInPast() const;

private:
    QCoro::Task<std::optional<PromoSchedule>> answer();
    QCoro::Task<> pick(bool first);
    void apply();
    void showState();

    AppContext &_app;
    std::optional<QDate> _start;
    std::optional<QDate> _end;
    QDate _today;
    QPushButton *_startButton;
    QPushButton *_endButton;
    QLabel *_message;
    QPushButton *_save;
};

} // namespace corvanta
