#pragma once

#include "core/services/products_api_service.h"
#include "core/widgets/sheet_dialog.h"
#include "domain/product.h"

#include <QCoroTask>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

class PriceInput;
struct AppContext;

// How the stock adjustment ended.
struct StockAdjustResult
{
    enum class Kind { nothing, saved, createPurchase };
    Kind kind = Kind::nothing;
    // For createPurchase: the product to buy.
    QString productId{};
};

// Corrects a product's stock or books damaged goods, and changes its prices, in one dialog shared
// by the inventory and the till. Amounts are kept to three decimals (whole numbers for units that
// are counted whole) before they are checked and sent. A stock adjustment is sent once, never
// again by itself; while a save runs, the dialog cannot be closed and its save button is off.
// After each answer the offline catalogue takes the product at once and the dialog goes on from
// it, so a failed price change after a stock change never books the stock twice.
class StockAdjustDialog : public SheetDialog
{
    Q_OBJECT
public:
    static constexpr int kMaximumWidth = 560;

    static QCoro::Task<StockAdjustResult> show(QWidget *context, AppContext &app, Product product);

    StockAdjustDialog(QWidget *context, AppContext &app, Product product);

    // The signed change the save would send, to three decimals.
    double stockDelta() const;
    double resultingStock() const;
    bool canSave() const;

private:
    QCoro::Task<StockAdjustResult> result();
    QWidget *buildStockSection();
    QWidget *buildPriceSection();
    void setType(const QString &type);
    void step(int direction);
    void refresh();
    QCoro::Task<> save();

    AppContext &_app;
    ProductsApiService _api;
    Product _product;
    QString _type = QStringLiteral("CORRECTION");
    bool _saving = false;
    bool _savedAny = false;
    QLabel *_current = nullptr;
    QLabel *_resulting = nullptr;
    QLabel *_warning = nullptr;
    QPushButton *_correction = nullptr;
    QPushButton *_damage = nullptr;
    QLineEdit *_amount = nullptr;
    PriceInput *_cost = nullptr;
    PriceInput *_selling = nullptr;
    QLineEdit *_reason = nullptr;
    QPushButton *_save = nullptr;
};

} // namespace corvanta
