#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

class QBoxLayout;
class QLayout;
class QScrollArea;
class QVBoxLayout;

namespace corvanta {

class Router;
class SupplierDetailProvider;
class WindowSize;
struct AppContext;

// One supplier's page: what the shop owes it, its figures and contact, and three tabs: the
// purchases still due (paid together), the purchase history, and the products bought from it.
class SupplierDetailScreen : public QWidget
{
    Q_OBJECT

public:
    SupplierDetailScreen(AppContext &app, Router &router, QString supplierId,
                         QWidget *parent = nullptr);

    // A bulk payment and the reload after it are under way.
    bool paying() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Draws the page again once the current event is over: what asks for it may be a control the
    // drawing replaces.
    void scheduleBuild();
    void build();
    QWidget *failedPage(QWidget *errorState);
    QWidget *buildPage();
    QWidget *pageHeader();
    QWidget *bookColumn();
    QLayout *tabStrip();
    QWidget *dueTab();
    QWidget *historyTab();
    QWidget *productsTab();
    void fillProductRows();
    // The pay bar on the due tab, the buy bar on the products tab, while something is chosen.
    QWidget *bottomBar();
    void addContactButtons(QBoxLayout &row, const QString &phone);
    // "/purchases/new" for this supplier, with the chosen products when there are any.
    QString newPurchaseHref(const QStringList &productIds) const;
    void openPurchase(const QString &purchaseId);
    void showTab(const QString &tab);
    void followStore();
    QCoro::Task<> payDue();
    QCoro::Task<> edit();

    AppContext &_app;
    Router &_router;
    SupplierDetailProvider *_provider;
    WindowSize *_windowSize = nullptr;
    // Whether the page was built for a window at least `Breakpoints::wide` across.
    bool _wide = false;
    bool _buildPending = false;
    // The products tab's search; it starts empty each time the tab is shown.
    QString _productQuery;
    QVBoxLayout *_productRows = nullptr;
    QWidget *_content = nullptr;
    QScrollArea *_scroll = nullptr;
};

} // namespace corvanta
