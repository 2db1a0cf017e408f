#pragma once

#include <QWidget>

#include <functional>

#include <QCoroTask>

class QStackedLayout;

namespace corvanta {

class CartLineList;
class CartProvider;
class CartMoneySummary;
class CartSummaryScroll;
class PosKeyboard;
struct AppContext;
struct CartItem;
struct CartLineActions;
class Translator;

// The empty cart: a cart icon on a tile, the title and a short hint.
QWidget *cartEmptyState(const Translator &translator, int tileSize, int textWidth);

// The active cart of the till: its lines above the money summary, or the empty state. A change of
// one line redraws that line and the figures only; the list itself changes only when lines come,
// go or move.
class CartPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kListKeeps = 72;

    struct Actions
    {
        std::function<void()> onPay;
        std::function<void()> onQuickCash;
        // Absent without the right to adjust stock.
        std::function<void(const QString &productId)> onFixStock;
        std::function<void(const CartItem &line)> onEditLoose;
    };

    // `density`: "wide" shows larger lines with a unit-price column; anything else
    // is compact.
    CartPanel(AppContext &app, CartProvider &cart, PosKeyboard &keyboard, Actions actions,
              const QString &density = QStringLiteral("compact"), QWidget *parent = nullptr);
    ~CartPanel() override;

    int discountLimit() const { return _discountLimit; }
    CartMoneySummary &summary() const { return *_summary; }
    // The one way a line view raises or sets a quantity: above the line cap it says so and keeps
    // the line as it is.
    void setLineQuantity(const QString &lineId, double quantity);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildViews();
    void refresh();

    AppContext &_app;
    CartProvider &_cart;
    PosKeyboard &_keyboard;
    const Actions _actions;
    std::unique_ptr<CartLineActions> _lineActions;
    const bool _wide;
    int _discountLimit = 100;
    QStackedLayout *_stack;
    CartLineList *_list;
    CartSummaryScroll *_summaryScroll;
    CartMoneySummary *_summary;
};

} // namespace corvanta
