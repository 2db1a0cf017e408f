#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QGridLayout;
class QVBoxLayout;

namespace corvanta {

class CoalescedReload;
class PaginationBar;
class Router;
class RowCursor;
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
    void periodPrev() { stepPeriod(-1); }
    void periodNext() { stepPeriod(+1); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void renderBody();
    QWidget *pendingSales();
    QWidget *emptyState();
    void openRow(int row);
    void followStore();
    void stepPeriod(int step);

    AppContext &_app;
    Router &_router;
    SalesProvider *_provider;
    RowCursor *_cursor;
    CoalescedReload *_syncedReload;
    QPointer<SyncEngine> _syncEngine;
    QWidget *_content = nullptr;
    QVBoxLayout *_body = nullptr;
    int _builtColumns = -1;
};

} // namespace corvanta
