#pragma once

#include "core/services/report_records.h"
#include "core/shop/money_format.h"

#include <QWidget>

#include <optional>

namespace corvanta {

class Translator;

// The period's tax by rate under the shop's tax label, with the report's own totals. Nothing at
// all (no room taken) without a report or without rates.
class TaxBreakdownCard : public QWidget
{
    Q_OBJECT
public:
    TaxBreakdownCard(const Translator &translator, const FormatContext &format,
                     const QString &label, const std::optional<TaxReport> &report,
                     QWidget *parent = nullptr);
};

} // namespace corvanta
