/*
 * Shows tax per rate as a small table that is filled again in place when it can be. setReport
 * decides whether the card is seen, has makeFrame build the table when its shape or label no
 * longer fits, and then writes the figures into label cells kept from that build. The cell lists
 * therefore have to match the frame on screen at all times. Headings are written only during a
 * build.
 */
#include "features/reports/widgets/tax_breakdown_card.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Three columns of equal width, the first at the start and the others at the end; the cells are
// added to `cells` when given.
QWidget *taxRow(const QStringList &texts, bool heading, bool total,
                QList<ElidedLabel *> *madeCells = nullptr)
{
    auto *row = new QWidget;
    row->setObjectName(total ? QStringLiteral("reportTaxTotal") : QStringLiteral("reportTaxRow"));
    auto *cells = new QHBoxLayout(row);
    cells->setContentsMargins(0, 6, 0, 6);
    cells->setSpacing(12);
    for (int i = 0; i < texts.size(); ++i) {
        auto *cell = new ElidedLabel(heading ? texts.at(i).toUpper() : texts.at(i));
        cell->setAlignment(i == 0 ? (Qt::AlignLeading | Qt::AlignVCenter)
                                  : (Qt::AlignTrailing | Qt::AlignVCenter));
        if (heading) {
            TextStyle{.pixelSize = 11, .weight = QFont::Bold, .color = QColor(AppColors::muted)}
                .applyTo(cell);
        } else {
            TextStyle{.pixelSize = 14,
                      .weight = total ? QFont::ExtraBold : QFont::Medium,
                      .color = QColor(AppColors::text)}
                .applyTo(cell);
        }
        cells->addWidget(cell, 1);
        // Handing out the cells lets setReport change the figures later without a new row. The
        // heading row passes no list, as its texts last as long as the frame.
        if (madeCells)
            madeCells->append(cell);
    }
    return row;
}

} // namespace

// The translator and the format are kept by reference and must outlive the card. The layout stays
// empty until the first report with rates.
TaxBreakdownCard::TaxBreakdownCard(const Translator &translator, const FormatContext &format,
                                   QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _format(format)
    , _outer(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("reportTaxCard"));
    _outer->setContentsMargins(0, 0, 0, 0);
}

void TaxBreakdownCard::setReport(const QString &label, const std::optional<TaxReport> &report)
{
    // Only the card is hidden; the frame and its cells remain, so a later report with the same
    // label and number of rates can reuse them.
    if (!report || report->breakdown.isEmpty()) {
        hide();
        return;
    }
    // Going from three rates to three others only changes texts, while going to two builds a new
    // frame. Afterwards _rateCells holds one entry per rate, which the indexing below relies on.
    if (!_frame || label != _label || report->breakdown.size() != _rateCells.size())
        makeFrame(label, report->breakdown.size());
    for (qsizetype i = 0; i < report->breakdown.size(); ++i) {
        const TaxBreakdownEntry &entry = report->breakdown.at(i);
        const QList<ElidedLabel *> &cells = _rateCells.at(i);
        cells.at(0)->setText(formatNumber(entry.taxRate, _format) + u'%');
        cells.at(1)->setText(formatTotal(entry.taxable, _format));
        cells.at(2)->setText(formatTotal(entry.taxAmount, _format));
    }
    // Cell 0 holds the translated word for the total, written by makeFrame, so only the two
    // amounts change here.
    _totalCells.at(1)->setText(formatTotal(report->totalTaxable, _format));
    _totalCells.at(2)->setText(formatTotal(report->totalTax, _format));
    // On a widget without a parent this would open a separate window, hence the need to place the
    // card first.
    show();
}

void TaxBreakdownCard::makeFrame(const QString &label, qsizetype rates)
{
    // deleteLater waits for the event loop, so the old frame is still in the layout when the new
    // one joins it; hiding it keeps the two from showing together. The cells belong to the old
    // frame, so both lists are cleared before they are filled anew.
    if (_frame) {
        _frame->hide();
        _frame->deleteLater();
    }
    _label = label;
    _rateCells.clear();
    _totalCells.clear();
    // Fills the named placeholder in both the title and the third column's heading, which is why a
    // changed label needs a new frame.
    const QList<std::pair<QString, QString>> named{{QStringLiteral("label"), label}};
    _frame = new QFrame;
    _frame->setProperty("card", true);
    auto *column = new QVBoxLayout(_frame);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(2);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new IconView(AppIcons::percent, 18, QColor(AppColors::sky600)));
    auto *title = new ElidedLabel(
        _translator.trParams(QStringLiteral("reports.taxBreakdown"), named).toUpper());
    TextStyle{.pixelSize = 13, .weight = QFont::Bold, .color = QColor(AppColors::text)}.applyTo(
        title);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    column->addSpacing(10);
    column->addWidget(taxRow({_translator.tr(QStringLiteral("settings.tax.defaultRate")),
                              _translator.tr(QStringLiteral("reports.taxableNet")),
                              _translator.trParams(QStringLiteral("reports.taxCollected"), named)},
                             true, false));
    for (qsizetype i = 0; i < rates; ++i) {
        _rateCells.append(QList<ElidedLabel *>());
        // The address of the last list is used only while taxRow runs. It must not be kept, since
        // the next append may move the lists.
        column->addWidget(
            taxRow({QString(), QString(), QString()}, false, false, &_rateCells.last()));
    }
    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    column->addWidget(taxRow({_translator.tr(QStringLiteral("common.total")), QString(), QString()},
                             false, true, &_totalCells));
    _outer->addWidget(_frame);
}

} // namespace corvanta
