#include "features/home/widgets/home_lists.h"

#include "core/i18n/payment_method_label.h"
#include "core/i18n/translator.h"
#include "core/network/url_encoding.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/shop/tenders.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/screen_reader_hidden.h"
#include "core/widgets/tap_card.h"
#include "features/home/providers/home_provider.h"
#include "features/home/widgets/home_blocks.h"

#include <QDate>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

constexpr int kPlaceholderRows = 3;
constexpr int kRowHeight = 44;

// One bar of the mini trend, filled from the bottom.
class TrendBar : public QWidget
{
public:
    TrendBar(double fill, bool today, bool compact)
        : _fill(fill)
        , _today(today)
    {
        // The width is fixed while the height is just a minimum, so a bar grows with the row it
        // stands in.
        setFixedWidth(compact ? 8 : 14);
        setMinimumHeight(compact ? 36 : 56);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal radius = width() / 2.0;
        painter.setBrush(onHero(36));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // Painter y runs downwards, so the fill starts at the height minus its own: 56 pixels at
        // 0.25 gives 14 filled, from y 42.
        const qreal filled = height() * _fill;
        painter.setBrush(onHero(_today ? 255 : 120));
        painter.drawRoundedRect(QRectF(0, height() - filled, width(), filled), radius, radius);
    }

private:
    double _fill;
    bool _today;
};

QString weekdayLetter(const QString &dateKey, const QString &language)
{
    // The weekday comes from the key, so 2025-03-07 gives Friday and in English F. A key that
    // cannot be parsed falls back to the current date of the device.
    QDate date = QDate::fromString(dateKey, Qt::ISODate);
    if (!date.isValid())
        date = QDate::currentDate();
    // Bengali is the one special case; any other language code gets English letters.
    const QLocale locale(language == u"bn" ? QLocale::Bengali : QLocale::English);
    return locale.dayName(date.dayOfWeek(), QLocale::NarrowFormat);
}

QLabel *plainLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The error banner, placeholder rows or empty line of a list card; nullptr when rows should show.
template <typename List>
QWidget *listStandIn(const Translator &translator, HomeProvider &home,
                     const std::optional<List> &list, const std::exception_ptr &error,
                     const QString &emptyText)
{
    // The order counts. An error wins even over a list that is present, so the banner and its
    // retry replace the rows. A list without a value has not loaded yet, which must be told apart
    // from one that loaded empty.
    if (error)
        return homeErrorBanner(translator, home, error, false);
    if (!list)
        return homeSkeletonRows(kPlaceholderRows, kRowHeight);
    if (list->isEmpty())
        return homeEmptyLine(emptyText);
    // Callers may dereference the list only after getting null here, as null means it holds at
    // least one entry.
    return nullptr;
}

// Falls back in steps: the logo if its resource exists, then the method's icon in its own colours,
// then a payments icon on a neutral tile for an unknown method. Just std::invalid_argument is
// handled here; other exceptions pass to the caller.
QWidget *tenderTile(const QString &method)
{
    constexpr int kTile = 36;
    std::optional<TenderVisual> visual;
    try {
        visual = tenderVisual(method);
    } catch (const std::invalid_argument &) {
        // A method the tender table does not know still shows, on a neutral tile.
    }
    if (visual && visual->logoPath) {
        const QString logo = QStringLiteral(":/") + *visual->logoPath;
        if (QFile::exists(logo)) {
            auto *image = new QLabel;
            image->setFixedSize(kTile, kTile);
            // Scaled within the square with its proportions kept, so a wide logo fills the width
            // and stays lower than the tile.
            image->setPixmap(
                QPixmap(logo).scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            return image;
        }
    }
    const char16_t icon = visual ? char16_t(visual->icon) : AppIcons::payments;
    auto *tile =
        new IconView(icon, 18, QColor(visual ? visual->colors.foreground : AppColors::muted));
    tile->setBadge({QColor(visual ? visual->colors.background : AppColors::secondary), kTile, 10});
    return tile;
}

QWidget *tappableRow(const QString &name, std::function<void()> onTap)
{
    auto *row = new TapCard(std::move(onTap));
    row->setObjectName(name);
    row->setCursor(Qt::PointingHandCursor);
    return row;
}

// Takes the position counted from 0, so rank 1 is index 0; from the fourth place on, all share one
// colour.
QColor medalColour(int index)
{
    switch (index) {
    case 0:
        return QColor(AppColors::amber500);
    case 1:
        return QColor(AppColors::faint);
    case 2:
        return QColor(AppColors::orange700);
    default:
        return QColor(AppColors::outlineStrong);
    }
}

// A thin track filled from its left edge, also in right-to-left languages.
class ShareBar : public QWidget
{
public:
    explicit ShareBar(double fill)
        : _fill(fill)
    {
        setFixedHeight(6);
        setMinimumWidth(40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(AppColors::secondary));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        // The gradient spans the full track, not the filled part, so a short bar stays near the
        // violet end and only a full one reaches indigo.
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor(AppColors::violet500));
        gradient.setColorAt(1, QColor(AppColors::indigo500));
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(0, 0, width() * _fill, height()), 3, 3);
    }

private:
    double _fill;
};

} // namespace

// Scales each day against the best one. The scale starts at 1, so a week of zeros divides by 1 and
// not by 0, and the floor of 0.1 keeps a stub visible for a day without sales: revenues of 0, 50
// and 200 give 0.1, 0.25 and 1.
QList<double> MiniTrend::fillRatios(const QList<TrendDay> &days)
{
    double scale = 1;
    for (const TrendDay &day : days)
        scale = std::max(scale, day.revenue);
    QList<double> ratios;
    for (const TrendDay &day : days)
        ratios.append(std::clamp(day.revenue / scale, 0.1, 1.0));
    return ratios;
}

MiniTrend::MiniTrend(const Translator &translator, const FormatContext &format,
                     QList<TrendDay> days, bool compact, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeMiniTrend"));
    // The newest days are at the end, so the front is cut: of 9 days, mid(2) keeps the last 7.
    if (days.size() > 7)
        days = days.mid(days.size() - 7);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(compact ? 4 : 8);
    // An explicit hide lasts when the parent is shown later, so an empty trend takes no room in a
    // layout.
    if (days.isEmpty()) {
        hide();
        return;
    }
    const QList<double> ratios = fillRatios(days);
    auto *bars = new QWidget;
    bars->setObjectName(QStringLiteral("homeTrendBars"));
    // Bars and letters sit in one widget so that both are hidden together; the caption for
    // yesterday lies outside it.
    hideFromScreenReaders(bars);
    auto *barRow = new QHBoxLayout(bars);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(compact ? 4 : 8);
    for (int i = 0; i < days.size(); ++i) {
        // Today is known by position alone, so the list must end with the current day, as fillWeek
        // produces it.
        const bool today = i == days.size() - 1;
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        // Centred across only, so the bar still fills the column's height; the letter below takes
        // just its own.
        column->addWidget(new TrendBar(ratios.at(i), today, compact), 1, Qt::AlignHCenter);
        auto *letter = plainLabel(weekdayLetter(days.at(i).dateKey, format.language));
        letter->setAlignment(Qt::AlignHCenter);
        QFont small = letter->font();
        small.setPixelSize(10);
        small.setBold(today);
        letter->setFont(small);
        letter->setStyleSheet(
            QStringLiteral("color: %1;").arg(cssColour(onHero(today ? 255 : 160))));
        column->addWidget(letter);
        barRow->addLayout(column, compact ? 0 : 1);
    }
    row->addWidget(bars, compact ? 0 : 1);
    // The last but one entry counts as yesterday, which holds as long as the days have no gaps.
    // One day alone has no yesterday to show.
    if (!compact && days.size() >= 2) {
        const TrendDay &yesterday = days.at(days.size() - 2);
        auto *caption = new QVBoxLayout;
        caption->setSpacing(2);
        // Passing an empty amount leaves just the words of the phrase, and the trim drops the
        // space where the figure would stand; the figure follows in a label of its own, in larger
        // type.
        auto *label = plainLabel(
            translator.trParams(QStringLiteral("home.yesterday"), {{QStringLiteral("amount"), {}}})
                .trimmed()
                .toUpper());
        label->setStyleSheet(
            QStringLiteral("color: %1; font-size: 11px;").arg(cssColour(onHero(170))));
        auto *amount = plainLabel(formatTotal(yesterday.revenue, format));
        amount->setObjectName(QStringLiteral("homeTrendYesterday"));
        amount->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: 700;"));
        // The stretch above pushes both caption lines towards the bottom, near the letters.
        caption->addStretch();
        caption->addWidget(label, 0, Qt::AlignTrailing);
        caption->addWidget(amount, 0, Qt::AlignTrailing);
        row->addSpacing(16);
        row->addLayout(caption);
    }
}

QWidget *homeErrorBanner(const Translator &translator, HomeProvider &home, std::exception_ptr error,
                         bool onDark)
{
    // The banner may outlive the provider; the guarded pointer turns null then and a retry does
    // nothing.
    QPointer<HomeProvider> state(&home);
    QueryErrorState::Options options;
    options.onRetry = [state] {
        if (state)
            state->fetchAll();
    };
    options.error = std::move(error);
    options.variant = QueryErrorVariant::banner;
    options.retrying = home.isRefreshing();
    options.onDark = onDark;
    return new QueryErrorState(translator, std::move(options));
}

// A share of the best seller's revenue, with a floor so that the bar stays visible: 250 of 1000
// gives 0.25, while 30 of 1000 would be 0.03 and is raised to 0.06. The divisor is at least 1,
// which rules out dividing by zero.
double topSellerShare(double revenue, double largest)
{
    return std::clamp(revenue / std::max(1.0, largest), 0.06, 1.0);
}

QWidget *topSellers(const Translator &translator, const FormatContext &format, Router &router,
                    HomeProvider &home)
{
    auto *card = new HomeCard;
    card->setObjectName(QStringLiteral("homeTopSellers"));
    Router *routes = &router;
    // Designated initialisers have to follow the order in which the options struct declares its
    // members; those left out keep their defaults. The count slot carries the period here rather
    // than a number.
    card->column()->addWidget(homeSectionHeader(
        {.title = translator.tr(QStringLiteral("home.topSellers")),
         .icon = AppIcons::insights,
         .accent = QColor(AppColors::violet500),
         .count = translator.tr(QStringLiteral("home.sevenDays")),
         .actionLabel = translator.tr(QStringLiteral("nav.reports")),
         .onAction =
             [routes] { ReturnToNavigation::goWithReturn(*routes, u"/reports?period=week"); },
         .objectName = QStringLiteral("homeTopSellersHeader")}));
    if (QWidget *standIn = listStandIn(translator, home, home.topProducts(), home.topError(),
                                       translator.tr(QStringLiteral("common.noData")))) {
        card->column()->addWidget(standIn);
        return card;
    }
    const QList<TopProduct> &products = *home.topProducts();
    // Found in a pass of its own, so the bars are right whatever order the products come in; the
    // ranks, however, simply follow the list.
    double largest = 1;
    for (const TopProduct &product : products)
        largest = std::max(largest, product.totalRevenue);
    for (int i = 0; i < products.size(); ++i) {
        const TopProduct &product = products.at(i);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("homeTopSellerRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(10);
        auto *rankText = plainLabel(formatNumber(double(i + 1), format));
        rankText->setObjectName(QStringLiteral("homeTopSellerRank"));
        rankText->setAlignment(Qt::AlignCenter);
        // A side of 28 with a radius of 14 makes the rank a full circle.
        rankText->setFixedSize(28, 28);
        rankText->setStyleSheet(
            QStringLiteral("background: %1; color: white; border-radius: 14px; font-weight: 700;")
                .arg(medalColour(i).name()));
        line->addWidget(rankText, 0, Qt::AlignTop);
        auto *body = new QVBoxLayout;
        body->setSpacing(4);
        auto *top = new QHBoxLayout;
        auto *name = new ElidedLabel(product.productName);
        QFont strong = name->font();
        strong.setWeight(QFont::DemiBold);
        name->setFont(strong);
        top->addWidget(name, 1);
        auto *revenue = plainLabel(formatTotal(product.totalRevenue, format));
        revenue->setFont(strong);
        top->addWidget(revenue);
        body->addLayout(top);
        auto *bottom = new QHBoxLayout;
        bottom->setSpacing(8);
        auto *bar = new ShareBar(topSellerShare(product.totalRevenue, largest));
        bar->setLayoutDirection(Qt::LeftToRight);
        bottom->addWidget(bar, 1);
        auto *sold = plainLabel((formatNumber(product.totalQuantity, format) + u' ' +
                                 translator.tr(QStringLiteral("reports.sold")))
                                    .toUpper());
        sold->setProperty("muted", true);
        QFont small = sold->font();
        small.setPixelSize(11);
        sold->setFont(small);
        bottom->addWidget(sold);
        body->addLayout(bottom);
        line->addLayout(body, 1);
        card->column()->addWidget(row);
    }
    return card;
}

QWidget *recentSales(const Translator &translator, const FormatContext &format, Router &router,
                     HomeProvider &home)
{
    auto *card = new HomeCard;
    card->setObjectName(QStringLiteral("homeRecentSales"));
    Router *routes = &router;
    card->column()->addWidget(homeSectionHeader(
        {.title = translator.tr(QStringLiteral("home.recentSales")),
         .icon = AppIcons::receiptLong,
         .accent = QColor(AppColors::primary),
         .actionLabel = translator.tr(QStringLiteral("home.seeAll")),
         .onAction = [routes] { ReturnToNavigation::goWithReturn(*routes, u"/sales?date=today"); },
         .objectName = QStringLiteral("homeRecentSalesHeader")}));
    if (QWidget *standIn = listStandIn(translator, home, home.recentSales(), home.recentError(),
                                       translator.tr(QStringLiteral("home.noSalesYet")))) {
        card->column()->addWidget(standIn);
        return card;
    }
    for (const Sale &sale : *home.recentSales()) {
        // Copied, because the handler runs after this loop's sale reference is gone.
        const QString id = sale.id;
        QWidget *row = tappableRow(QStringLiteral("homeRecentSaleRow"), [routes, id] {
            // An id that cannot be one path segment has no page to open.
            if (id.isEmpty() || id == u"." || id == u"..")
                return;
            // Encoded so that special characters in an id do not change the route.
            const QString target = QStringLiteral("/sales/") + encodePathSegment(id);
            ReturnToNavigation::goWithReturn(*routes, target);
        });
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(12);
        line->addWidget(tenderTile(sale.paymentMethod));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *title = new ElidedLabel(paymentMethodLabel(translator, sale.paymentMethod));
        QFont strong = title->font();
        strong.setWeight(QFont::DemiBold);
        title->setFont(strong);
        texts->addWidget(title);
        auto *subtitle = new ElidedLabel(formatShopClock(sale.createdAt, format.language) +
                                         QStringLiteral("  ·  #") + sale.receiptNumber);
        subtitle->setProperty("muted", true);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto *amount = plainLabel(formatTotal(sale.total, format));
        amount->setObjectName(QStringLiteral("homeRecentSaleAmount"));
        QFont amountFont = amount->font();
        amountFont.setBold(true);
        // A voided sale stays in the list, but its amount is struck through and recoloured so that
        // it does not read as money taken.
        amountFont.setStrikeOut(sale.isVoided());
        amount->setFont(amountFont);
        if (sale.isVoided())
            amount->setStyleSheet(
                QStringLiteral("color: %1;").arg(QColor(AppColors::rose500).name()));
        line->addWidget(amount);
        card->column()->addWidget(row);
    }
    return card;
}

QWidget *lowStockList(const Translator &translator, const FormatContext &format, Router &router,
                      HomeProvider &home)
{
    auto *card = new HomeCard;
    card->setObjectName(QStringLiteral("homeLowStock"));
    Router *routes = &router;
    card->column()->addWidget(homeSectionHeader(
        {.title = translator.tr(QStringLiteral("home.runningLow")),
         .icon = AppIcons::inventory,
         .accent = QColor(AppColors::orange500),
         .actionLabel = translator.tr(QStringLiteral("nav.inventory")),
         .onAction =
             [routes] { ReturnToNavigation::goWithReturn(*routes, u"/inventory?filter=low"); },
         .objectName = QStringLiteral("homeLowStockHeader")}));
    if (QWidget *standIn = listStandIn(translator, home, home.lowStockItems(), home.stockError(),
                                       translator.tr(QStringLiteral("home.shelfFine")))) {
        card->column()->addWidget(standIn);
        return card;
    }
    for (const Product &product : *home.lowStockItems()) {
        // Percent-encoding the name keeps it one query value: Tea & Milk becomes Tea%20%26%20Milk,
        // where a bare & would end the parameter. The result is plain ASCII, so reading it as
        // Latin-1 loses nothing.
        const QString target = QStringLiteral("/inventory?q=") +
                               QString::fromLatin1(QUrl::toPercentEncoding(product.name, "-._~"));
        QWidget *row = tappableRow(QStringLiteral("homeLowStockRow"), [routes, target] {
            ReturnToNavigation::goWithReturn(*routes, target);
        });
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(12);
        // Zero and negative stock both count as out. This one flag picks the icon colour, the
        // chip's words and its colours, so they cannot disagree.
        const bool inStock = product.stock > 0;
        line->addWidget(homeIconBox(QColor(inStock ? AppColors::amber500 : AppColors::rose500)));
        line->addWidget(new ElidedLabel(product.name), 1);
        auto *chip =
            plainLabel((inStock ? translator.trParams(QStringLiteral("home.left"),
                                                      {{QStringLiteral("count"),
                                                        formatNumber(product.stock, format)}})
                                : translator.tr(QStringLiteral("inventory.outOfStock")))
                           .toUpper());
        chip->setObjectName(QStringLiteral("homeStockChip"));
        chip->setStyleSheet(
            QStringLiteral("QLabel#homeStockChip { background: %1; color: %2; border-radius: 8px; "
                           "padding: 2px 8px; font-size: 11px; font-weight: 700; }")
                .arg(QColor(inStock ? AppColors::warningContainer : AppColors::rose500).name(),
                     QColor(inStock ? AppColors::onWarningContainer : AppColors::surface).name()));
        line->addWidget(chip);
        card->column()->addWidget(row);
    }
    return card;
}

} // namespace corvanta
