#pragma once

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
    QWidget *feed();
    QWidget *feedContent();
    QWidget *emptyState();
    QWidget *timeline();
    QWidget *list();

    AppContext &_app;
    Router &_router;
    ActivityProvider *_provider;
    QWidget *_content = nullptr;
    QVBoxLayout *_insights = nullptr;
    QVBoxLayout *_tabs = nullptr;
    QVBoxLayout *_feed = nullptr;
    int _builtWidth = 0;
};

} // namespace corvanta
