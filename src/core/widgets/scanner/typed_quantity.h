#pragma once

#include <QStackedWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace corvanta {

class Translator;

// A quantity that is typed in place: a button showing the quantity, which turns into a field
// holding it, all selected. Submitting the field, or leaving it, reports a typed number above 0
// once, rounded to 3 places; anything else is dropped and the quantity stays.
class TypedQuantity : public QStackedWidget
{
    Q_OBJECT

public:
    TypedQuantity(const Translator &translator, double quantity, const QString &quantityText,
                  std::function<void(double quantity)> onSetQuantity, QWidget *parent = nullptr);

    bool isTyping() const { return _typing; }
    // The quantity after an update; a quantity being typed is left as it is.
    void showQuantity(double quantity, const QString &quantityText);
    QLineEdit *field() const { return _field; }
    QPushButton *button() const { return _button; }

    // The number the user means by `text`, when it is one above 0, rounded to 3 places.
    static std::optional<double> parseQuantity(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void commit();

    double _quantity;
    std::function<void(double)> _onSetQuantity;
    QPushButton *_button;
    QLineEdit *_field;
    bool _typing = false;
};

} // namespace corvanta
