#pragma once

#include "core/widgets/scanner/scan_session_item.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace corvanta {

class CartProvider;
class ScanSessionPage;
struct AppContext;
struct CartItem;

// The till's camera scanner on phones: a scan session over the active cart, newest line first,
// with plus, minus and typed quantities, and a footer with the cart total, a done button and a
// button that opens the order. It follows the cart by itself.
class PosScanPage : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const QString &code)> onDetect;
        std::function<void()> onClose;
        // Closes the scanner and opens the phone cart sheet.
        std::function<void()> onViewOrder;
    };

    PosScanPage(AppContext &app, CartProvider &cart, Actions actions, bool paused,
                QWidget *parent = nullptr);

    // Codes are ignored while the till's number pad or link sheet is open.
    void setPaused(bool paused);

    ScanSessionPage &session() const { return *_session; }

    // The quantity as the page shows it: whole numbers without decimals, and the translated unit
    // after a loose-goods quantity.
    static QString quantityText(const CartItem &line, const QString &unitName);

private:
    QWidget *buildFooter();
    QList<ScanSessionItem> items() const;
    void follow();

    AppContext &_app;
    CartProvider &_cart;
    Actions _actions;
    ScanSessionPage *_session = nullptr;
    QLabel *_total = nullptr;
    QPushButton *_viewOrder = nullptr;
};

} // namespace corvanta
