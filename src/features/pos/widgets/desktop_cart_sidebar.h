#pragma once

#include "features/pos/widgets/cart_panel.h"

#include <QWidget>

#include <optional>

namespace corvanta {

class CartProvider;
class PosKeyboard;
struct AppContext;

// The cart column of the desktop till: the keyboard hints of the layout, the cart tabs and the
// cart panel. Without a width from its host it takes the layout's own.
class DesktopCartSidebar : public QWidget
{
    Q_OBJECT

public:
    DesktopCartSidebar(AppContext &app, CartProvider &cart, PosKeyboard &keyboard,
                       CartPanel::Actions actions, const QString &layoutId,
                       QWidget *parent = nullptr);

    void setColumnWidth(std::optional<double> width);
    CartPanel &panel() const { return *_panel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *shortcutsBar(bool full) const;

    AppContext &_app;
    const QString _layoutId;
    CartPanel *_panel;
};

} // namespace corvanta
