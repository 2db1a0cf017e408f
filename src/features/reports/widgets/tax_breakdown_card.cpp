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

// Three columns of equal width, the first at the start and the others at the end.
QWidget *taxRow(const QStringList &texts, bool heading, bool total)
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
    }
    return row;
}

} // namespace

TaxBreakdownCard::TaxBreakdownCard(const Translator &translator, const FormatContext &format,
                                   const QString &label, const std::optional<TaxReport> &report,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportTaxCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!report || report->breakdown.isEmpty()) {
        hide();
        return;
    }
    const QList<std::pair<QString, QString>> named{{QStringLiteral("label"), label}};
    auto *frame = new QFrame;
    frame->setProperty("card", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(2);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new IconView(AppIcons::percent, 18, QColor(AppColors::sky600)));
    auto *title = new ElidedLabel(
        translator.trParams(QStringLiteral("reports.taxBreakdown"), named).toUpper());
    TextStyle{.pixelSize = 13, .weight = QFont::Bold, .color = QColor(AppColors::text)}.applyTo(
        title);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    column->addSpacing(10);
    column->addWidget(taxRow({translator.tr(QStringLiteral("settings.tax.defaultRate")),
                              translator.tr(QStringLiteral("reports.taxableNet")),
                              translator.trParams(QStringLiteral("reports.taxCollected"), named)},
                             true, false));
    for (const TaxBreakdownEntry &entry : report->breakdown) {
        column->addWidget(
            taxRow({formatNumber(entry.taxRate, format) + u'%', formatTotal(entry.taxable, format),
                    formatTotal(entry.taxAmount, format)},
                   false, false));
    }
    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    column->addWidget(
        taxRow({translator.tr(QStringLiteral("common.total")),
                formatTotal(report->totalTaxable, format), formatTotal(report->totalTax, format)},
               false, true));
    outer->addWidget(frame);
}

} // namespace corvanta
