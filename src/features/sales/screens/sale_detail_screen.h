#pragma once

#include "domain/sale.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QVBoxLayout;

namespace corvanta {

class Router;
class SaleDetailProvider;
struct AppContext;
struct ReceiptData;

// One recorded sale as a receipt: the store's head lines, the lines, the payment and the totals.
// It prints the receipt again and lets owners and administrators void a completed sale.
class SaleDetailScreen : public QWidget
{
    Q_OBJECT
public:
    SaleDetailScreen(AppContext &app, Router &router, QString id, QWidget *parent = nullptr);

    bool isLoading() const;
    bool isVoiding() const;
    const std::optional<Sale> &sale() const;
    // Whether the signed-in user may void the shown sale.
    bool mayVoid() const;
    ReceiptData receiptData() const;

    QCoro::Task<> reprint();
    QCoro::Task<> confirmVoid();

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    QWidget *receiptCard();
    QWidget *actions();
    QCoro::Task<> voidNow();

    AppContext &_app;
    Router &_router;
    SaleDetailProvider *_provider = nullptr;
    QVBoxLayout *_body = nullptr;
};

} // namespace corvanta
