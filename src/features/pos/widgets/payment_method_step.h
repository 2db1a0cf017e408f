#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace corvanta {

class PaymentModalProvider;
class Translator;
struct FormatContext;

// The first step of the checkout: the total and one button per tender of the shop's country. It
// is worked from the keys as well: the chosen tender's button has the focus, Up and Down move
// along the buttons, and Enter (with or without Ctrl) takes the one at hand.
class PaymentMethodStep : public QWidget
{
    Q_OBJECT
public:
    PaymentMethodStep(PaymentModalProvider &state, const Translator &translator,
                      const FormatContext &format, QWidget *parent = nullptr);

    // The button the focus starts on: the chosen tender's, else the first.
    QWidget *firstField() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPushButton *> _buttons;
    QPushButton *_chosen = nullptr;
};

} // namespace corvanta
