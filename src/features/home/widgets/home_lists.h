#pragma once

#include "features/home/utils/trend.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <exception>

namespace corvanta {

class HomeProvider;
class Router;
class Translator;
struct FormatContext;

// Seven revenue bars, one per shop day, today's solid; the wide form adds yesterday's takings.
// Takes no space without days.
class MiniTrend : public QWidget
{
    Q_OBJECT
public:
    MiniTrend(const Translator &translator, const FormatContext &format, QList<TrendDay> days,
              bool compact, QWidget *parent = nullptr);

    // The fill of each bar: its revenue over the week's largest (at least 1), between 0.1 and 1.
    static QList<double> fillRatios(const QList<TrendDay> &days);
};

// The section cards of the dashboard's lists. Each shows its error banner while its list failed
// with nothing to show, placeholder rows until its list first arrives, its empty line, or rows.
QWidget *topSellers(const Translator &translator, const FormatContext &format, Router &router,
                    HomeProvider &home);
QWidget *recentSales(const Translator &translator, const FormatContext &format, Router &router,
                     HomeProvider &home);
QWidget *lowStockList(const Translator &translator, const FormatContext &format, Router &router,
                      HomeProvider &home);

// The banner of a failed section with its retry, which reloads the whole dashboard.
QWidget *homeErrorBanner(const Translator &translator, HomeProvider &home, std::exception_ptr error,
                         bool onDark);

// The share bar of a top seller: its revenue over the largest (at least 1), between 0.06 and 1.
double topSellerShare(double revenue, double largest);

} // namespace corvanta
