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

constexpr int kShownProducts = 5;

} // namespace

// _lineColumn is built on _lineBox, so the class has to declare _lineBox first. The translator and
// format are kept by reference and must outlive the card.
TopProductsCard::TopProductsCard(const Translator &translator, const FormatContext &format,
                                 QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _format(format)
    , _frame(new ReportCardFrame(AppIcons::insights,
                                 translator.tr(QStringLiteral("reports.topProducts")),
                                 translator.tr(QStringLiteral("reports.topProductsDesc"))))
    , _lineBox(new QWidget)
    , _lineColumn(new QVBoxLayout(_lineBox))
{
    setObjectName(QStringLiteral("reportTopProducts"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_frame);
    // The lines keep to the top of the card, as tall as it is.
    _lineColumn->setContentsMargins(0, 0, 0, 0);
    _lineColumn->setSpacing(_frame->body()->spacing());
    // This stretch has to stay the last item; it takes the spare height below the lines.
    _lineColumn->addStretch();
    _frame->body()->addWidget(_lineBox);
}

// Loading wins over the list: products passed along with it are not written, and the lines keep
// their earlier texts, hidden, until a call with loading off.
void TopProductsCard::setProducts(const QList<TopProduct> &topProducts, bool loading)
{
    if (_standIn) {
        _standIn->hide();
        _standIn->deleteLater();
        _standIn = nullptr;
    }
    if (loading) {
        _standIn =
            new PageLoader(_translator, {.boxed = true, .label = std::nullopt, .showLabel = false});
    } else if (topProducts.isEmpty()) {
        _standIn = reportNoData(_translator.tr(QStringLiteral("common.noData")));
    }
    _lineBox->setVisible(!_standIn);
    if (_standIn) {
        _frame->body()->addWidget(_standIn);
        return;
    }
    const QList<TopProduct> shown = topProducts.mid(0, kShownProducts);
    // With five lines in place, a list of eight is cut to five and reuses them. A list of three
    // removes all five and makes three new ones.
    if (shown.size() != _lines.size()) {
        for (const Line &line : std::as_const(_lines)) {
            line.widget->hide();
            line.widget->deleteLater();
        }
        _lines.clear();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            _lines.append(makeLine());
            // Inserting by index puts the lines in list order above the stretch; appending them
            // would place them under it.
            _lineColumn->insertWidget(int(i), _lines.last().widget);
        }
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        showLine(_lines.at(i), shown.at(i));
}

// The line has no texts yet and its widget no parent: setProducts inserts it into the column, and
// showLine fills it through the returned pointers.
TopProductsCard::Line TopProductsCard::makeLine()
{
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("reportTopProduct"));
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto *tile = new IconView(AppIcons::inventory2, 18, QColor(AppColors::primary));
    tile->setBadge({.fill = QColor(AppColors::blue50), .size = 36, .cornerRadius = 10});
    row->addWidget(tile);
    auto *identity = new QVBoxLayout;
    identity->setSpacing(2);
    auto *name = new ElidedLabel;
    TextStyle{.pixelSize = 14, .weight = QFont::DemiBold, .color = QColor(AppColors::text)}.applyTo(
        name);
    identity->addWidget(name);
    auto *units = new ElidedLabel;
    units->setProperty("muted", true);
    identity->addWidget(units);
    // The name and units take the spare width and are elided when it runs short, so the revenue
    // beside them can keep its full text.
    row->addLayout(identity, 1);
    auto *revenue = new QLabel;
    // QLabel guesses the format by default; plain text makes it show the amount literally, never
    // as markup.
    revenue->setTextFormat(Qt::PlainText);
    QFont figures = revenue->font();
    figures.setBold(true);
    revenue->setFont(figures);
    row->addWidget(revenue);
    return {widget, name, units, revenue};
}

void TopProductsCard::showLine(const Line &line, const TopProduct &product)
{
    const QString sold = _translator.tr(QStringLiteral("reports.sold"));
    line.name->setText(product.productName);
    line.units->setText((formatNumber(product.totalQuantity, _format) + u' ' + sold).toUpper());
    line.revenue->setText(formatTotal(product.totalRevenue, _format));
}

} // namespace corvanta
