#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace corvanta {

class CartProvider;
class PosKeyboard;
class Translator;
struct CartItem;
struct FormatContext;

// The till's cart column in its plain form: the active cart's lines with their quantity steps,
// the total and the pay button. The keyboard's selected line and its quantity draft show on it.
class TillCartColumn : public QWidget
{
    Q_OBJECT

public:
    TillCartColumn(CartProvider &cart, PosKeyboard &keyboard, const Translator &translator,
                   const FormatContext &format, std::function<void()> onPay,
                   QWidget *parent = nullptr);
    ~TillCartColumn() override;

    // Narrow windows: no title, and the total shares its row with the pay button.
    void setCompact(bool compact);

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Row;
    void refresh();
    void retranslate();
    Row *rowFor(const CartItem &item);
    void fillRow(Row &row, const CartItem &item);

    CartProvider &_cart;
    PosKeyboard &_keyboard;
    const Translator &_translator;
    const FormatContext &_format;
    std::function<void()> _onPay;
    QLabel *_title;
    QScrollArea *_scroll;
    QVBoxLayout *_lines;
    QLabel *_empty;
    QLabel *_totalLabel;
    QLabel *_total;
    QPushButton *_pay;
    QBoxLayout *_foot;
    bool _compact = false;
    QHash<QString, Row *> _rows;
    QStringList _order;
};

} // namespace corvanta
