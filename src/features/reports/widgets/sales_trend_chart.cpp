/*
 * Draws revenue per day as a row of bars inside a report card. SalesTrendChart picks the days to
 * show and finds one scale for them, then makes a TrendBar for each; the bar works out its ratio,
 * weekday and amount once and paints from those. The chart has no way to take new figures, so
 * another trend or period needs a new chart.
 */
#include "features/reports/widgets/sales_trend_chart.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "domain/instant.h"
#include "features/reports/widgets/report_card_frame.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

// Of the 140 pixel bar area this leaves 5.6, drawn as 5 after rounding down.
constexpr double kLeastRatio = 0.04;
constexpr int kLabelHeight = 22;

} // namespace

// The fields are read in UTC, so the machine's time zone cannot move a date to the weekday before
// or after.
QString trendWeekday(const QString &date, const QString &language)
{
    const std::optional<Instant> instant = parseIsoInstant(date);
    if (!instant)
        return {};
    const CivilTime fields = utcFields(*instant);
    const QDate day(int(fields.year), fields.month, fields.day);
    const QLocale locale(language == u"bn" ? QLocale::Bengali : QLocale::English);
    return locale.toString(day, QStringLiteral("ddd"));
}

// The later members read _day, not the parameter, which has been moved from by then; _day must
// therefore stay declared first. A revenue of 50 against a scale of 200 gives 0.25, a bar of 35
// pixels. A scale of 0 skips the division, and a negative revenue is clamped to 0; both then rise
// to the least ratio.
TrendBar::TrendBar(DailyTrendDay day, double scale, const FormatContext &format, QWidget *parent)
    : QWidget(parent)
    , _day(std::move(day))
    , _ratio(scale > 0 ? std::clamp(_day.totalRevenue / scale, 0.0, 1.0) : 0.0)
    , _weekday(trendWeekday(_day.date, format.language).toUpper())
    , _amount(formatTotal(_day.totalRevenue, format))
{
    _ratio = std::max(_ratio, kLeastRatio);
    setObjectName(QStringLiteral("reportTrendBar"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(_amount);
}

QSize TrendBar::sizeHint() const
{
    return {32, kBarAreaHeight + kLabelHeight};
}

QSize TrendBar::minimumSizeHint() const
{
    return {12, kBarAreaHeight + kLabelHeight};
}

void TrendBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the widget's width within 8 to 36: a 32 pixel widget gets a bar of 16, and one at the
    // minimum of 12 gets 8.
    const int barWidth = std::clamp(width() / 2, 8, 36);
    const int barHeight = int(kBarAreaHeight * _ratio);
    const QRectF bar((width() - barWidth) / 2.0, kBarAreaHeight - barHeight, barWidth, barHeight);
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0, QColor(AppColors::blue500));
    fill.setColorAt(1, QColor(AppColors::primaryContainer));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(bar, 4, 4);
    QFont font = this->font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(AppColors::muted));
    const QRect label(0, kBarAreaHeight + 4, width(), kLabelHeight - 4);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                     painter.fontMetrics().elidedText(_weekday, Qt::ElideRight, width()));
}

void TrendBar::mousePressEvent(QMouseEvent *event)
{
    // The point lies 8 pixels above the bar's top: 97 for a ratio of 0.25. For a full bar it is
    // -8, just above the widget.
    const QPoint above(width() / 2, kBarAreaHeight - int(kBarAreaHeight * _ratio) - 8);
    QToolTip::showText(mapToGlobal(above), _amount, this);
    event->accept();
}

SalesTrendChart::SalesTrendChart(const Translator &translator, const FormatContext &format,
                                 const QList<DailyTrendDay> &trend, const QString &period,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportTrendChart"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame =
        new ReportCardFrame(AppIcons::barChart, translator.tr(QStringLiteral("reports.salesTrend")),
                            translator.tr(QStringLiteral("reports.salesTrendDesc")));
    outer->addWidget(frame);
    const qsizetype shown = period == u"month" ? 14 : 7;
    // Takes the end of the list, so the trend must come oldest day first. With 30 days on the
    // month it starts at index 16; a list shorter than the limit is shown whole.
    const QList<DailyTrendDay> days = trend.mid(std::max<qsizetype>(0, trend.size() - shown));
    if (days.isEmpty()) {
        frame->body()->addWidget(reportNoData(translator.tr(QStringLiteral("common.noData"))));
        return;
    }
    // Runs over `trend`, not `days`: if the best day took 400 but the best one shown took 200, no
    // bar passes half height. A list without takings leaves the scale at 0, which TrendBar
    // handles.
    double scale = 0;
    for (const DailyTrendDay &day : trend)
        scale = std::max(scale, day.totalRevenue);
    auto *bars = new QHBoxLayout;
    bars->setSpacing(4);
    for (const DailyTrendDay &day : days)
        bars->addWidget(new TrendBar(day, scale, format), 1);
    frame->body()->addLayout(bars);
}

} // namespace corvanta
