#pragma once

#include "core/widgets/scanner/scan_session_item.h"

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace corvanta {

class ElidedLabel;
class Translator;
class TypedQuantity;

// One item of a scan session: its name, price and amount, and a stepper with the quantity, or
// the opener's own view in place of the stepper. The controls report through `byHand`, which
// runs the item's own callback after noting that the change came from this page. An update shows
// the item's new values in place, so a field being typed in keeps the keyboard.
class ScanSessionRow : public QFrame
{
    Q_OBJECT

public:
    using ByHand = std::function<void(const QString &id, const std::function<void()> &change)>;

    ScanSessionRow(const Translator &translator, const ScanSessionItem &item, ByHand byHand,
                   QWidget *parent = nullptr);

    const QString &id() const { return _item.id; }
    // False when the item needs another kind of quantity cell: the row is then made again.
    bool update(const ScanSessionItem &item);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

private:
    enum class Cell { trailing, field, typed, text };
    static Cell cellOf(const ScanSessionItem &item);

    QWidget *buildStepper(const Translator &translator);
    QWidget *buildQuantityCell(const Translator &translator);
    void run(const std::function<void()> &change);
    void showItem();

    ScanSessionItem _item;
    ByHand _byHand;
    Cell _cell;
    bool _highlighted = false;
    ElidedLabel *_title = nullptr;
    ElidedLabel *_subtitle = nullptr;
    QLabel *_amount = nullptr;
    QToolButton *_minus = nullptr;
    QToolButton *_plus = nullptr;
    QLineEdit *_field = nullptr;
    TypedQuantity *_typed = nullptr;
    QLabel *_quantity = nullptr;
};

} // namespace corvanta
