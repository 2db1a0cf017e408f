#pragma once

#include <QVariant>
#include <QWidget>

#include <QCoroTask>

namespace corvanta {

// The content of a numpad sheet. It holds the keyboard focus (its keys and buttons take none) and
// maps the physical keys: a digit or "." goes to the pad, Backspace and Delete send "BACK", Enter
// confirms, Escape closes the sheet without a result; other keys are passed on.
class NumpadSheetBody : public QWidget
{
    Q_OBJECT

public:
    explicit NumpadSheetBody(QWidget *parent = nullptr);

protected:
    // A digit, ".", "BACK" or "CLEAR".
    virtual void handleNumpad(const QString &key) = 0;
    // Does nothing while the input is not valid.
    virtual void handleConfirm() = 0;
    // Whether physical keys go to the pad at this moment.
    virtual bool padTakesKeys() const { return true; }

    void keyPressEvent(QKeyEvent *event) override;
};

// The content width of a numpad sheet shown as a dialog.
inline constexpr int kNumpadSheetWidth = 380;

// Shows `body` over the window of `context`, as a centred dialog on windows at least 640 wide and
// as a bottom sheet below that, and gives the body the keyboard focus so that typed keys reach it
// at once. Completes with the value the sheet closed with: none when it was closed without one
// (its close button, Escape, a tap beside it).
QCoro::Task<QVariant> showNumpadSheet(QWidget *context, QWidget *body);

// Closes the numpad sheet that holds `part` with `value`; none closes it without a result.
void closeNumpadSheet(QWidget *part, const QVariant &value = {});

} // namespace corvanta
