#pragma once

#include "core/services/report_records.h"
#include "core/shop/money_format.h"

#include <QList>
#include <QWidget>

#include <optional>

class QFrame;
class QVBoxLayout;

namespace corvanta {

class ElidedLabel;
class Translator;

// The period's tax by rate under the shop's tax label, with the report's own totals. Nothing at
// all (no room taken) without a report or without rates. Its rows stay across reports and are
// made again only when the number of rates or the label changes.
class TaxBreakdownCard : public QWidget
{
    Q_OBJECT
public:
    TaxBreakdownCard(const Translator &translator, const FormatContext &format,
                     QWidget *parent = nullptr);

    // Shows or hides the card itself: call it once the card has its place.
    void setReport(const QString &label, const std::optional<TaxReport> &report);

private:
    void makeFrame(const QString &label, qsizetype rates);

    const Translator &_translator;
    const FormatContext &_format;
    QVBoxLayout *_outer;
    QFrame *_frame = nullptr;
    QString _label;
    // The cells of each rate's row, then of the total row.
    QList<QList<ElidedLabel *>> _rateCells;
    QList<ElidedLabel *> _totalCells;
};

} // namespace corvanta
