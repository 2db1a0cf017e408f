#pragma once

#include "core/shop/money_format.h"
#include "domain/activity_records.h"
#include "domain/sale.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

namespace corvanta {

class Translator;

// The rows of the activity's single-kind lists. Each is one record and an optional action, run
// when the row is tapped; `wide` (a window of 768 logical pixels or more) lays it out in columns
// under ActivityListHeader, otherwise stacked.
struct ActivityRowContext
{
    const Translator &translator;
    const FormatContext &format;
    bool wide = false;
};

class ActivitySaleListItem : public QWidget
{
    Q_OBJECT
public:
    ActivitySaleListItem(const ActivityRowContext &context, const Sale &sale,
                         std::function<void()> onTap, QWidget *parent = nullptr);
};

class ActivityAdjustmentListItem : public QWidget
{
    Q_OBJECT
public:
    ActivityAdjustmentListItem(const ActivityRowContext &context, const StockAdjustment &adjustment,
                               std::function<void()> onTap, QWidget *parent = nullptr);
};

class ActivityCustomerListItem : public QWidget
{
    Q_OBJECT
public:
    ActivityCustomerListItem(const ActivityRowContext &context,
                             const activity::CustomerTransaction &entry,
                             std::function<void()> onTap, QWidget *parent = nullptr);
};

class ActivityDiscountListItem : public QWidget
{
    Q_OBJECT
public:
    ActivityDiscountListItem(const ActivityRowContext &context, const SaleEvent &event,
                             std::function<void()> onTap, QWidget *parent = nullptr);
};

// The column captions over a list: each column as wide as its weight's share, the last caption at
// the end edge.
class ActivityListHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityListHeader(const QList<std::pair<QString, int>> &columns,
                                QWidget *parent = nullptr);
};

} // namespace corvanta
