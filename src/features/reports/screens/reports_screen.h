#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace corvanta {

class ReportsProvider;
class TaxBreakdownCard;
class TopProductsCard;
class Router;
struct AppContext;

// What the reports location asks for: its period and custom days, and whether the day close
// should open at once (the till's day-close shortcut).
struct ReportsRouteArgs
{
    std::optional<QString> period{};
    std::optional<QString> customFrom{};
    std::optional<QString> customTo{};
    bool openDayClose = false;
};

// The figures of a period for owners and admins: the revenue hero, profit, expenses and purchases
// cards, quick sales and tax, the sales trend, the best sellers and the tax by rate. The hero and
// the gross profit open the sales per product of the same period.
class ReportsScreen : public QWidget
{
    Q_OBJECT
public:
    ReportsScreen(AppContext &app, Router &router, ReportsRouteArgs args,
                  QWidget *parent = nullptr);
    ~ReportsScreen() override;

    ReportsProvider &provider() const { return *_provider; }
    // The period one step back or on, in the order today, week, month; a custom period steps to
    // the month.
    void stepPeriod(int step);
    // The location of the sales per product of the period on screen.
    QString productSalesLocation() const;
    QCoro::Task<> pickCustomRange();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class TileLayout { row, beside, stacked };

    void build();
    void renderToggle();
    void renderBody();
    QWidget *tiles();
    QWidget *strip();
    // The trend and the lists under the figures stay across loads; their rows update in place.
    void showCards();
    void makeCards(bool withTax);
    TileLayout tileLayout() const;
    int tilesWidth() const;
    void followTaxSettings();
    QCoro::Task<> openDayClose();

    AppContext &_app;
    Router &_router;
    ReportsProvider *_provider;
    QWidget *_content = nullptr;
    QVBoxLayout *_body = nullptr;
    // The figures above the cards, or what stands in for them.
    QList<QWidget *> _figures;
    QWidget *_cards = nullptr;
    QWidget *_chart = nullptr;
    TopProductsCard *_topCard = nullptr;
    TaxBreakdownCard *_taxCard = nullptr;
    QHBoxLayout *_toggleSlot = nullptr;
    QScrollArea *_toggleStrip = nullptr;
    bool _narrow = false;
    std::optional<TileLayout> _builtTiles;
    std::optional<int> _builtWidthClass;
    bool _dayCloseDue;
};

// "/reports/product-sales" with the range and the period it was opened for.
QString productSalesLocationFor(const ReportsProvider &provider);

} // namespace corvanta
