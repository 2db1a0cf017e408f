#include "features/reports/widgets/top_products_card.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/text_style.h"
#include "features/reports/widgets/report_card_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QWidget *productLine(const TopProduct &product, const QString &sold, const FormatContext &format)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("reportTopProduct"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto *tile = new IconView(AppIcons::inventory2, 18, QColor(AppColors::primary));
    tile->setBadge({.fill = QColor(AppColors::blue50), .size = 36, .cornerRadius = 10});
    row->addWidget(tile);
    auto *identity = new QVBoxLayout;
    identity->setSpacing(2);
    auto *name = new ElidedLabel(product.productName);
    TextStyle{.pixelSize = 14, .weight = QFont::DemiBold, .color = QColor(AppColors::text)}.applyTo(
        name);
    identity->addWidget(name);
    auto *units =
        new ElidedLabel((formatNumber(product.totalQuantity, format) + u' ' + sold).toUpper());
    units->setProperty("muted", true);
    identity->addWidget(units);
    row->addLayout(identity, 1);
    auto *revenue = new QLabel(formatTotal(product.totalRevenue, format));
    revenue->setTextFormat(Qt::PlainText);
    QFont figures = revenue->font();
    figures.setBold(true);
    revenue->setFont(figures);
    row->addWidget(revenue);
    return line;
}

} // namespace

TopProductsCard::TopProductsCard(const Translator &translator, const FormatContext &format,
                                 const QList<TopProduct> &topProducts, bool loading,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportTopProducts"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new ReportCardFrame(AppIcons::insights,
                                      translator.tr(QStringLiteral("reports.topProducts")),
                                      translator.tr(QStringLiteral("reports.topProductsDesc")));
    outer->addWidget(frame);
    if (loading) {
        frame->body()->addWidget(
            new PageLoader(translator, {.boxed = true, .label = std::nullopt, .showLabel = false}));
        return;
    }
    if (topProducts.isEmpty()) {
        frame->body()->addWidget(reportNoData(translator.tr(QStringLiteral("common.noData"))));
        return;
    }
    const QString sold = translator.tr(QStringLiteral("reports.sold"));
    for (const TopProduct &product : topProducts.mid(0, 5))
        frame->body()->addWidget(productLine(product, sold, format));
    frame->body()->addStretch();
}

} // namespace corvanta
