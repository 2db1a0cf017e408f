#pragma once

#include <QWidget>

namespace corvanta {

class CartProvider;
class Translator;
struct FormatContext;

// The held carts as chips over the phone till's products; a tap makes that cart the active one.
// It shows only while another cart than the active one is open and some open cart has lines.
class HeldCartsRail : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kEndMargin = 20;
    static constexpr int kBottomMargin = 96;

    HeldCartsRail(CartProvider &cart, const Translator &translator, const FormatContext &format,
                  QWidget *parent = nullptr);

    // Places the rail in its host's bottom end corner.
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    CartProvider &_cart;
    const Translator &_translator;
    const FormatContext &_format;
};

} // namespace corvanta
