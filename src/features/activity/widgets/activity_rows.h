#pragma once

#include "domain/activity_records.h"
#include "domain/sale.h"

#include <QList>
#include <QString>

#include <variant>

namespace corvanta {

class ActivityProvider;

// One record of the active tab as a row is made from it, with a key that stays while the record
// does: its id, or for the records without one their time, subject and kind.
struct ActivityRow
{
    using Record = std::variant<Sale, StockAdjustment, activity::CustomerTransaction, SaleEvent>;

    QString key;
    Record record;
};

// The active tab's rows, in the order shown.
QList<ActivityRow> activityRowsOf(const ActivityProvider &provider);

// Whether two lists hold the same records in the same order, whatever changed within them.
bool sameActivityKeys(const QList<ActivityRow> &a, const QList<ActivityRow> &b);

// Whether a row made from `a` looks as one made from `b`: every field of the record is the same.
bool sameActivityRecord(const ActivityRow::Record &a, const ActivityRow::Record &b);

} // namespace corvanta
