#include "features/reports/screens/report_product_sales_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/shop/money.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/text_style.h"
#include "core/widgets/window_size.h"
#include "features/reports/widgets/report_card_frame.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

// Below this width the table scrolls sideways instead of shrinking. The figure columns take 90 + 2
// x 120 = 330, the margins 24 and the three gaps 24, so 182 pixels remain for the product at the
// least.
constexpr int kTableMinWidth = 560;
constexpr int kUnitsWidth = 90;
constexpr int kAmountWidth = 120;

// Each table line is a layout of its own, so only the fixed width keeps the figures of a column
// under one another.
QLabel *cell(const QString &text, int width, Qt::Alignment alignment, const TextStyle &style)
{
    auto *label = new ElidedLabel(text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFixedWidth(width);
    style.applyTo(label);
    return label;
}

// Zero counts as a profit: 0 gives the primary colour, -0.01 gives rose.
QColor profitColour(double profit)
{
    return QColor(profit >= 0 ? AppColors::primary : AppColors::rose);
}

// Changes one role in the label's own palette, so the font and alignment set by cell() stay when a
// figure is updated in place.
void setInk(QLabel *label, QColor ink)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
}

// One line of the table: the product's column takes the rest of the width. Its figure cells are
// added to `cells` when given.
QWidget *tableLine(QWidget *product, const QStringList &figures, QColor profitInk, bool heading,
                   const char *name, QList<QLabel *> *cells = nullptr)
{
    auto *line = new QFrame;
    line->setObjectName(QLatin1String(name));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(12, heading ? 8 : 10, 12, heading ? 8 : 10);
    row->setSpacing(8);
    row->addWidget(product, 1);
    const int weight = heading ? QFont::Bold : QFont::DemiBold;
    const int size = heading ? 11 : 14;
    const QColor ink(heading ? AppColors::muted : AppColors::text);
    // showLines() addresses these cells by position: 0 units, 1 takings, 2 profit. The figures
    // list needs three entries even for a line whose texts come later.
    QLabel *const made[] = {
        cell(figures.at(0), kUnitsWidth, Qt::AlignHCenter,
             {.pixelSize = size, .weight = QFont::Weight(weight), .color = ink}),
        cell(figures.at(1), kAmountWidth, Qt::AlignTrailing,
             {.pixelSize = size, .weight = QFont::Weight(weight), .color = ink}),
        cell(figures.at(2), kAmountWidth, Qt::AlignTrailing,
             {.pixelSize = size, .weight = QFont::Weight(weight), .color = profitInk})};
    for (QLabel *label : made) {
        row->addWidget(label);
        if (cells)
            cells->append(label);
    }
    return line;
}

} // namespace

// The provider is made from _args after args has been moved there, which works because _args is
// declared before _provider in the class.
ReportProductSalesScreen::ReportProductSalesScreen(AppContext &app, Router &router,
                                                   ProductSalesRouteArgs args, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _args(std::move(args))
    , _provider(new ProductSalesProvider(*app.api, *app.translator, _args.from, _args.to, this))
{
    setObjectName(QStringLiteral("reportProductSalesScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
    connect(_provider, &ProductSalesProvider::changed, this, &ReportProductSalesScreen::renderBody);
}

void ReportProductSalesScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Queued because Qt is still passing the language event on to the child widgets that build()
    // replaces.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &ReportProductSalesScreen::build, Qt::QueuedConnection);
}

QString ReportProductSalesScreen::backLocation() const
{
    // Uses the same keys that the "/reports" route reads, so the reports open again on the period
    // they were left with.
    return RouteLocation{QStringLiteral("/reports"),
                         {{QStringLiteral("period"), _args.period},
                          {QStringLiteral("customFrom"), _args.customFrom},
                          {QStringLiteral("customTo"), _args.customTo}}}
        .toString();
}

void ReportProductSalesScreen::build()
{
    const Translator &translator = *_app.translator;
    QWidget *old = _content;
    // window() is the top-level ancestor, or the screen itself while it has no parent, so an early
    // build goes by the screen's own width.
    const int windowWidth = window() ? window()->width() : width();
    const auto [scroll, page, column] = makeCentredPage(windowWidth >= Breakpoints::wide);

    auto *back = new QPushButton(translator.tr(QStringLiteral("common.back")));
    back->setObjectName(QStringLiteral("productSalesBack"));
    back->setProperty("variant", QStringLiteral("text"));
    // Back points against the reading direction, so right-to-left layouts take the forward arrow.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    back->setIcon(IconView::toIcon(rtl ? AppIcons::arrowForward : AppIcons::arrowBack, 18,
                                   QColor(AppColors::primary)));
    connect(back, &QPushButton::clicked, this, [this] { _router.go(backLocation()); });
    column->addWidget(back, 0, Qt::AlignLeading);

    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("reports.productSales"));
    header.subtitle = translator.tr(QStringLiteral("reports.productSalesDesc"));
    header.onRefresh = [this]() -> QCoro::Task<void> { return load(); };
    column->addWidget(new PageHeader(translator, _app.api->cache(), std::move(header)));

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("productSalesCard"));
    card->setProperty("card", true);
    _body = new QVBoxLayout(card);
    _body->setContentsMargins(0, 8, 0, 8);
    _body->setSpacing(0);
    // These widgets go away with the old card. A null _table makes renderBody() create a table in
    // the new card, and makeTable() then clears _lines and _totalCells, which still name old
    // labels until that point and must not be read before it.
    _table = nullptr;
    _standIn = nullptr;
    _pageBar = nullptr;
    column->addWidget(card);
    column->addStretch();

    _content = new AppRefreshIndicator(
        _app.api->cache(), [this]() -> QCoro::Task<void> { return load(); }, scroll);
    layout()->addWidget(_content);
    // The old content goes only after the new one is in the layout. It is hidden at once so the
    // two never show together, and deleted from the event loop so that a widget whose signal led
    // here can still finish.
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // Fills the new card from what the provider already holds, so a rebuild needs no new load.
    renderBody();
}

void ReportProductSalesScreen::renderBody()
{
    if (!_body)
        return;
    const Translator &translator = *_app.translator;
    for (QWidget **old : {&_standIn, &_pageBar}) {
        if (*old) {
            (*old)->hide();
            (*old)->deleteLater();
            *old = nullptr;
        }
    }
    // The order sets the precedence: loading hides an earlier error, and an error hides rows that
    // are still held.
    if (isLoading()) {
        _standIn = new PageLoader(
            translator, {.label = translator.tr(QStringLiteral("common.loading")).toUpper()});
    } else if (error()) {
        QueryErrorState::Options failure;
        failure.onRetry = [this] { load(); };
        failure.message = error();
        _standIn = new QueryErrorState(translator, std::move(failure));
    } else if (rows().isEmpty()) {
        _standIn = reportNoData(translator.tr(QStringLiteral("common.noData")));
    }
    // The table is only hidden, so its labels can be used again once rows are back.
    if (_standIn) {
        if (_table)
            _table->hide();
        _body->addWidget(_standIn);
        return;
    }
    // Pages count from 1. With fifteen to a page, page 3 of 32 rows starts at index 30, and mid()
    // cuts the slice down to the two rows left.
    const QList<ProductSaleRow> shown = rows().mid(qsizetype(page() - 1) * kPageSize, kPageSize);
    // Equal line counts only need new texts, as between two full pages. Going from fifteen lines
    // to two needs a new table, since both the labels and the fixed height belong to a line count.
    if (!_table || shown.size() != _lines.size())
        makeTable(shown);
    else
        showLines(shown);
    _table->show();
    if (totalPages() > 1) {
        _pageBar = pageBar();
        _body->addWidget(_pageBar);
        // Shown with the table, in the same turn.
        _pageBar->show();
    }
}

// Makes the labels for as many lines as it is given and records them in _lines and _totalCells;
// the texts come from showLines(), here and on later renders.
void ReportProductSalesScreen::makeTable(const QList<ProductSaleRow> &shown)
{
    if (_table) {
        _table->hide();
        _table->deleteLater();
    }
    // Emptied before new lines are added, so that index i in _lines matches row i of the page and
    // no label of the outgoing table remains.
    _lines.clear();
    _totalCells.clear();
    const Translator &translator = *_app.translator;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("productSalesTableScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The table widens with the card, while its minimum width brings in sideways scrolling on
    // narrow ones.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("productSalesTable"));
    table->setMinimumWidth(kTableMinWidth);
    auto *column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const TextStyle headingStyle{
        .pixelSize = 11, .weight = QFont::Bold, .color = QColor(AppColors::muted)};
    auto *productHeading =
        new ElidedLabel(translator.tr(QStringLiteral("product.title")).toUpper());
    headingStyle.applyTo(productHeading);
    column->addWidget(tableLine(productHeading,
                                {translator.tr(QStringLiteral("reports.units")).toUpper(),
                                 translator.tr(QStringLiteral("reports.totalRevenue")).toUpper(),
                                 translator.tr(QStringLiteral("reports.totalProfit")).toUpper()},
                                QColor(AppColors::muted), true, "productSalesHeading"));

    // Three empty texts satisfy tableLine() until showLines() writes the figures.
    const QStringList blank{QString(), QString(), QString()};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto *product = new QWidget;
        auto *identity = new QHBoxLayout(product);
        identity->setContentsMargins(0, 0, 0, 0);
        identity->setSpacing(10);
        auto *tile = new IconView(AppIcons::inventory2, 16, QColor(AppColors::primary));
        tile->setBadge({.fill = QColor(AppColors::blue50), .size = 32, .cornerRadius = 8});
        identity->addWidget(tile);
        Line line;
        line.name = new ElidedLabel;
        TextStyle{.pixelSize = 14, .weight = QFont::DemiBold, .color = QColor(AppColors::text)}
            .applyTo(line.name);
        identity->addWidget(line.name, 1);
        column->addWidget(tableLine(product, blank, QColor(AppColors::text), false,
                                    "productSalesRow", &line.figures));
        // Appended last because the list stores a copy, which must already hold the cells that
        // tableLine() added.
        _lines.append(line);
    }

    auto *totalLabel = new ElidedLabel(translator.tr(QStringLiteral("common.total")).toUpper());
    TextStyle{.pixelSize = 13, .weight = QFont::ExtraBold, .color = QColor(AppColors::text)}
        .applyTo(totalLabel);
    QWidget *total = tableLine(totalLabel, blank, QColor(AppColors::text), false,
                               "productSalesTotal", &_totalCells);
    total->setProperty("productSalesTotal", true);
    column->addWidget(total);
    showLines(shown);
    scroll->setWidget(table);
    // The vertical bar is off, so the area has to be as tall as all its lines, plus 16 pixels.
    // This is set once per table and not again when lines are updated in place.
    scroll->setFixedHeight(table->sizeHint().height() + 16);
    _table = scroll;
    // Index 0 keeps the table above whatever else the card holds.
    _body->insertWidget(0, _table);
}

// Expects as many labels in _lines as there are rows in shown; renderBody() and makeTable() see to
// that before calling.
void ReportProductSalesScreen::showLines(const QList<ProductSaleRow> &shown)
{
    const FormatContext &format = *_app.format;
    const auto showFigures = [&format](const QList<QLabel *> &cells, double quantity,
                                       double revenue, double profit) {
        cells.at(0)->setText(formatNumber(quantity, format));
        cells.at(1)->setText(formatTotal(revenue, format));
        cells.at(2)->setText(formatTotal(profit, format));
        // Set on every update, because a reused line may have shown a profit of the other sign
        // before.
        setInk(cells.at(2), profitColour(profit));
    };
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const ProductSaleRow &row = shown.at(i);
        _lines.at(i).name->setText(row.productName);
        showFigures(_lines.at(i).figures, row.totalQuantity, row.totalRevenue, row.totalProfit);
    }
    double quantity = 0;
    double revenue = 0;
    double profit = 0;
    // Sums all rows, not just those shown, so the total is the same on every page. Doubles leave
    // residue: profits of 0.3, -0.1 and -0.2 add up to a tiny negative number, which would colour
    // a zero rose if it were not rounded first.
    for (const ProductSaleRow &row : rows()) {
        quantity += row.totalQuantity;
        revenue += row.totalRevenue;
        profit += row.totalProfit;
    }
    // Coloured by the figure it shows, not by the sum's leftover fractions of a cent.
    showFigures(_totalCells, quantity, toMoney(revenue), toMoney(profit));
}

QWidget *ReportProductSalesScreen::pageBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("productSalesPageBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 4);
    auto *where = new QLabel(QStringLiteral("Page %1 of %2").arg(page()).arg(totalPages()));
    where->setObjectName(QStringLiteral("productSalesPageText"));
    where->setTextFormat(Qt::PlainText);
    where->setProperty("muted", true);
    row->addWidget(where);
    row->addStretch();
    // The target page is fixed when a button is made, so the bar is only right for the page it was
    // built on and renderBody() replaces it each time.
    auto step = [this, row](const QString &text, const char *name, int target, bool enabled) {
        auto *button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setEnabled(enabled);
        connect(button, &QPushButton::clicked, this, [this, target] { setPage(target); });
        row->addWidget(button);
    };
    // The targets are not clamped here; disabling the buttons keeps them in range. On page 3 of 3,
    // Previous leads to 2 and Next, which would aim at 4, is off.
    step(QStringLiteral("Previous"), "productSalesPrevious", page() - 1, page() > 1);
    step(QStringLiteral("Next"), "productSalesNext", page() + 1, page() < totalPages());
    return bar;
}

} // namespace corvanta
