#pragma once

#include "core/services/report_records.h"
#include "core/shop/money_format.h"

#include <QWidget>

namespace corvanta {

class Translator;

// One day of the trend: a bar whose height is its revenue against the scale (never under 4 %, so
// that a day without takings still shows), its weekday under it; a tap shows the revenue.
class TrendBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBarAreaHeight = 140;

    TrendBar(DailyTrendDay day, double scale, const FormatContext &format,
             QWidget *parent = nullptr);

    double ratio() const { return _ratio; }
    QString weekday() const { return _weekday; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    DailyTrendDay _day;
    double _ratio;
    QString _weekday;
    QString _amount;
};

// The revenue per day of the period as bars: the last 14 days on the month, the last 7 otherwise,
// all scaled against the best day of the whole list.
class SalesTrendChart : public QWidget
{
    Q_OBJECT
public:
    SalesTrendChart(const Translator &translator, const FormatContext &format,
                    const QList<DailyTrendDay> &trend, const QString &period,
                    QWidget *parent = nullptr);
};

// The weekday of an ISO date ("2024-03-04" gives Mon), in Bengali for "bn" and English otherwise;
// empty when the text is no date.
QString trendWeekday(const QString &date, const QString &language);

} // namespace corvanta
