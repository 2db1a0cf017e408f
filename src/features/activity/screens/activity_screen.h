#pragma once

#include "features/activity/widgets/activity_rows.h"

#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QVBoxLayout;

namespace corvanta {

class ActivityProvider;
class Router;
struct AppContext;

// The shop's recent activity in five tabs: the unified timeline of sales, stock movements and
// customer credit as cards, and a list each of sales, movements, customer entries and discount or
// void events. Above them today's figures, the search and the period and type filters. Rows open
// the sale, the product in the inventory list, or the customers.
class ActivityScreen : public QWidget
{
    Q_OBJECT
public:
    ActivityScreen(AppContext &app, Router &router, QWidget *parent = nullptr);
    ~ActivityScreen() override;

    ActivityProvider &provider() const { return *_provider; }

    void openSale(const QString &id);
    void openProduct(const QString &productName);
    void openCustomers();

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void render();
    QWidget *header();
    QWidget *feedStandIn();
    QWidget *emptyState();
    // The active tab's rows: made again when their records or their order change, otherwise
    // each changed record's row alone is made again in its place.
    void showFeedContent();
    void updateRows(const QList<ActivityRow> &rows);
    void forgetRows();
    void showPager();
    QWidget *makeRow(const ActivityRow::Record &record);
    QWidget *timeline(const QList<ActivityRow> &rows);
    QWidget *list(const QList<ActivityRow> &rows);

    AppContext &_app;
    Router &_router;
    ActivityProvider *_provider;
    QWidget *_content = nullptr;
    QVBoxLayout *_insights = nullptr;
    QVBoxLayout *_tabs = nullptr;
    QVBoxLayout *_feed = nullptr;
    QVBoxLayout *_feedColumn = nullptr;
    QWidget *_rowsView = nullptr;
    QWidget *_pager = nullptr;
    QString _rowsTab;
    QList<ActivityRow> _shownRows;
    // The rows' widgets, in the order of _shownRows.
    QList<QWidget *> _rowWidgets;
    int _builtWidth = 0;
};

} // namespace corvanta
