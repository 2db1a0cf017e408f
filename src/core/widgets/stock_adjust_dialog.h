#pragma once

#include "core/services/products_api_service.h"
#include "core/widgets/sheet_dialog.h"
#include "domain/product.h"

#include <QCoroTask>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

class BusyButton;
class IconView;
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
// by the inventory and the till (a bottom sheet on narrow windows). Its header shows the product
// with the stock status that the change would leave; a card offers to record a purchase of it
// instead. The amount is sent as typed; the resulting stock of a unit counted whole is rounded
// before it is checked. A stock adjustment is sent once, never again by itself; while a
// save runs, the dialog cannot be closed and its save button is off. After each answer the offline
// catalogue takes the product at once and the dialog goes on from it, so a failed price change
// after a stock change never books the stock twice.
class StockAdjustDialog : public SheetDialog
{
    Q_OBJECT
public:
    static constexpr int kMaximumWidth = 560;
    // The share of the window height it takes at most, as a dialog and as a bottom sheet.
    static constexpr double kMaximumHeight = 0.92;

    static QCoro::Task<StockAdjustResult> show(QWidget *context, AppContext &app, Product product);

    StockAdjustDialog(QWidget *context, AppContext &app, Product product);

    // The signed change the save would send.
    double stockDelta() const;
    double resultingStock() const;
    bool canSave() const;

private:
    QCoro::Task<StockAdjustResult> result();
    QWidget *hairline();
    // A caption in capitals over a section or a field.
    QLabel *caption(const QString &key);
    QWidget *buildHeader();
    QWidget *buildStockSection();
    QWidget *buildPurchaseCard();
    QWidget *buildPriceSection();
    QWidget *buildReasonSection();
    QWidget *buildFooter();
    bool hasChanges() const;
    bool pricesChanged() const;
    void showMargin();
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
    QWidget *_status = nullptr;
    QLabel *_current = nullptr;
    QLabel *_resulting = nullptr;
    QWidget *_resultingTile = nullptr;
    QLabel *_stepCaption = nullptr;
    QFrame *_marginChip = nullptr;
    IconView *_marginIcon = nullptr;
    QLabel *_marginText = nullptr;
    QLabel *_marginLine = nullptr;
    QLabel *_warning = nullptr;
    QPushButton *_correction = nullptr;
    QPushButton *_damage = nullptr;
    QLineEdit *_amount = nullptr;
    PriceInput *_cost = nullptr;
    PriceInput *_selling = nullptr;
    QLineEdit *_reason = nullptr;
    BusyButton *_save = nullptr;
};

} // namespace corvanta
