#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QGridLayout;
class QVBoxLayout;

namespace corvanta {

class CoalescedReload;
class PaginationBar;
class Router;
class RowCursor;
class SaleCard;
class SalesProvider;
class SyncEngine;
struct AppContext;

// The sales history of the active store: its recorded sales as cards, searchable and filtered by
// state and period, twenty to a page, under the sales that still wait in the outbox.
class SalesScreen : public QWidget
{
    Q_OBJECT
public:
    // `date` is the location's period ("today" from the navigation), empty for all dates.
    SalesScreen(AppContext &app, Router &router, const QString &date, QWidget *parent = nullptr);
    ~SalesScreen() override;

    SalesProvider &provider() const { return *_provider; }
    CoalescedReload &syncedReload() const { return *_syncedReload; }
    RowCursor &cursor() const { return *_cursor; }
    void periodPrev() { stepPeriod(-1); }
    void periodNext() { stepPeriod(+1); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void renderBody();
    void renderCards();
    void placeCards();
    SaleCard *newCard(int row);
    QWidget *pendingSales();
    QWidget *emptyState();
    void openRow(int row);
    void followStore();
    void followLocation();
    void stepPeriod(int step);

    AppContext &_app;
    Router &_router;
    SalesProvider *_provider;
    RowCursor *_cursor;
    CoalescedReload *_syncedReload;
    QPointer<SyncEngine> _syncEngine;
    // The period the location gave last; none for a location without one.
    std::optional<QString> _routeDate;
    QWidget *_content = nullptr;
    QVBoxLayout *_body = nullptr;
    int _builtColumns = -1;
    bool _builtInline = false;
    // What stands in the cards' place (loading, failed, empty), kept while it stays the same.
    QWidget *_standIn = nullptr;
    QString _standInShown;
    // The cards by position; drawn again one by one while the page keeps its sales in order.
    QWidget *_grid = nullptr;
    QList<SaleCard *> _cards;
    QStringList _cardsShape;
    PaginationBar *_pager = nullptr;
};

} // namespace corvanta
