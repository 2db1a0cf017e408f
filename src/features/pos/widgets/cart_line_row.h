#pragma once

#include "domain/cart_item.h"
#include "features/pos/widgets/cart_line_list.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;

namespace corvanta {

class ThumbnailLoader;
class Translator;
struct FormatContext;

// What a cart line asks of its cart: quantity steps and typed values go through `setQuantity`
// (which holds the line cap), minus through `stepDown`.
struct CartLineActions
{
    std::function<void(const QString &lineId, double quantity)> setQuantity;
    std::function<void(const QString &lineId, double quantity)> stepDown;
    std::function<void(const QString &lineId)> remove;
    std::function<void(const CartItem &line)> editLoose;
    // Absent without the right to adjust stock.
    std::function<void(const QString &productId)> fixStock;
};

// The look of a line: the side panel's compact or wide rows (wide rows carry a unit-price
// column), a fixed-size ticket of the dock's tape, or the large card of the invoice panel in its
// narrow or wide form (its remove button shows only under the pointer or with the focus).
enum class CartLineForm { compact, wide, ticket, invoice, invoiceWide };

// One line of the cart panel: name and price, the quantity steppers with the typed quantity, the
// line total, remove, and the overstock notice. It is redrawn only through `present`, with its own
// line, so that a change of one line touches no other.
class CartLineRow : public CartLineView
{
    Q_OBJECT

public:
    static constexpr int kTicketWidth = 176;
    static constexpr int kTicketHeight = 96;

    CartLineRow(const CartItem &item, CartLineForm form, const CartLineActions &actions,
                const Translator &translator, const FormatContext &format,
                ThumbnailLoader *thumbnails, QWidget *parent = nullptr);

    // The line as it now is, the keyboard's quantity draft for it and whether it is selected.
    void present(const CartItem &item, const std::optional<QString> &draft, bool selected) override;
    bool isEditing() const { return _editing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QWidget *quantityControls(QToolButton *minus, QToolButton *plus);
    void showDetail(const CartItem &item);
    void showHover();
    void startEditing();
    void commit();
    QString unitName() const;

    const CartLineActions &_actions;
    const Translator &_translator;
    const FormatContext &_format;
    const CartLineForm _form;
    CartItem _item;
    bool _hasItem = false;
    std::optional<QString> _draft;
    bool _selected = false;
    bool _editing = false;
    // Invoice cards only: the pointer is over the line; the remove button has the focus.
    bool _hovered = false;
    bool _removeFocused = false;
    QLabel *_name;
    QLabel *_detail;
    QLabel *_unitPrice = nullptr;
    QLabel *_quantity;
    QLineEdit *_field;
    QLabel *_total;
    QToolButton *_remove;
    QFrame *_overstock;
    QLabel *_overstockText;
    QPushButton *_fixStock;
};

} // namespace corvanta
