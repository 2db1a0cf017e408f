#pragma once

#include "core/shop/money_format.h"
#include "domain/activity_records.h"
#include "domain/sale.h"

#include <QWidget>

#include <functional>

namespace corvanta {

class Translator;

// The cards of the unified feed, one per kind. The sale and customer cards are tapped as a whole;
// the stock movement card only through its view-product link.
class ActivitySaleCard : public QWidget
{
    Q_OBJECT
public:
    ActivitySaleCard(const Translator &translator, const FormatContext &format, const Sale &sale,
                     std::function<void()> onTap, QWidget *parent = nullptr);
};

class ActivityAdjustmentCard : public QWidget
{
    Q_OBJECT
public:
    ActivityAdjustmentCard(const Translator &translator, const FormatContext &format,
                           const StockAdjustment &adjustment, std::function<void()> onViewProduct,
                           QWidget *parent = nullptr);
};

class ActivityCustomerCard : public QWidget
{
    Q_OBJECT
public:
    ActivityCustomerCard(const Translator &translator, const FormatContext &format,
                         const activity::CustomerTransaction &entry, std::function<void()> onTap,
                         QWidget *parent = nullptr);
};

} // namespace corvanta
