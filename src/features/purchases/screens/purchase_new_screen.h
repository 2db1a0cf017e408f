#pragma once

#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QVBoxLayout;

namespace corvanta {

class PurchaseNewProvider;
class Router;
struct AppContext;

// What the route hands the new-purchase form.
struct PurchasePrefill
{
    std::optional<QString> addBarcode;
    std::optional<QString> productId;
    QStringList productIds;
    std::optional<QString> supplier;
};

// Records a stock purchase: the vendor and invoice, the lines with their quantities and costs,
// how much is paid and how. The page is laid out again only when its shape changes (lines,
// status, notices), so typing keeps its place.
class PurchaseNewScreen : public QWidget
{
    Q_OBJECT

public:
    PurchaseNewScreen(AppContext &app, Router &router, PurchasePrefill prefill,
                      QWidget *parent = nullptr);

    PurchaseNewProvider &provider() const { return *_provider; }
    QCoro::Task<> save();

protected:
    void changeEvent(QEvent *event) override;

private:
    QString shape() const;
    void refresh();
    void build();
    QWidget *vendorCard();
    QWidget *linesCard();
    QWidget *lineCard(int serial);
    QWidget *paymentCard();
    void updateFigures();
    void followStore();
    QCoro::Task<> applyPrefill(PurchasePrefill prefill);
    QCoro::Task<> pickFor(int serial);
    QCoro::Task<> addProduct();
    QCoro::Task<> pickDate();

    AppContext &_app;
    Router &_router;
    PurchaseNewProvider *_provider;
    QWidget *_content = nullptr;
    QString _builtShape;
    int _storeGeneration;
};

} // namespace corvanta
