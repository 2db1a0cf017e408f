#pragma once

#include <QWidget>

#include <functional>

#include <QCoroTask>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace corvanta {

class CartProvider;
class Translator;
struct CartSummary;
struct FormatContext;

// `header` is the look of the desktop cart column; `sheet` that of the phone's cart sheet.
enum class CartTabsVariant { header, sheet };

// The open carts as tabs: switch by a tap, close the active one (asking first when it holds
// items), and open a new cart until the limit. With one cart there are no tabs: the header shows
// a heading, the sheet an empty band.
class CartTabs : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 64;
    static constexpr int kTabHeight = 48;

    CartTabs(CartProvider &cart, const Translator &translator, const FormatContext &format,
             CartTabsVariant variant, std::function<void()> afterNewCart = nullptr,
             QWidget *parent = nullptr);

private:
    void rebuild();
    QWidget *heading() const;
    QWidget *tab(const CartSummary &summary);
    void newCart();
    QCoro::Task<> requestClose(CartSummary summary);

    CartProvider &_cart;
    const Translator &_translator;
    const FormatContext &_format;
    const CartTabsVariant _variant;
    const std::function<void()> _afterNewCart;
    QList<CartSummary> _shown;
    // The total of each tab in tab order; none for a tab without items.
    QList<QLabel *> _totals;
    QWidget *_area = nullptr;
    QHBoxLayout *_row;
    QToolButton *_newCart;
};

} // namespace corvanta
