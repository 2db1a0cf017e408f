/*
 * Spreads a code over a row of line edits and reports it as one string. User edits arrive through
 * textEdited in handleInput, which writes digits into the boxes and moves the focus, while the
 * event filter takes Backspace in an empty box. Both end in notify, which sends the signals.
 * Changes by the owner, such as clear, send no signals but still recolour the boxes through
 * textChanged.
 */
#include "core/widgets/otp_code_input.h"

#include "core/theme/style_state.h"
#include "core/widgets/digit_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace corvanta {

namespace {

constexpr int kBoxGap = 10;

} // namespace

OtpCodeInput::OtpCodeInput(int length, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("otpCodeInput"));
    // A code reads left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    for (int i = 0; i < length; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("otpBox%1").arg(i));
        box->setProperty("otpBox", true);
        box->setAlignment(Qt::AlignCenter);
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        box->installEventFilter(this);
        // textEdited fires for the user's edits but not for setText or clear, so handleInput can
        // write to the boxes without calling itself again.
        connect(box, &QLineEdit::textEdited, this,
                [this, i](const QString &text) { handleInput(i, text); });
        // Also after changes made by the owner, so that the colours follow the texts.
        connect(box, &QLineEdit::textChanged, this, &OtpCodeInput::restyle);
        _boxes.append(box);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    restyle();
}

QString OtpCodeInput::code() const
{
    QString code;
    for (const QLineEdit *box : _boxes)
        code += box->text();
    return code;
}

void OtpCodeInput::setHasError(bool hasError)
{
    if (_hasError == hasError)
        return;
    _hasError = hasError;
    restyle();
}

void OtpCodeInput::clear()
{
    for (QLineEdit *box : std::as_const(_boxes))
        box->clear();
    if (!_boxes.isEmpty())
        focusBox(0);
}

QSize OtpCodeInput::sizeHint() const
{
    // Six boxes ask for 6 * 56 + 5 * 10 = 386; seven would ask for 452 and are held to 400.
    const int side = 56;
    return {std::min(kMaximumRowWidth, length() * side + (length() - 1) * kBoxGap), side};
}

void OtpCodeInput::handleInput(int index, const QString &text)
{
    // The text is the whole content of the box, so typing 7 after a 3 gives "37": the 3 stays and
    // the 7 goes to the next box.
    const QString digits = asciiDigitsOf(text);
    if (digits.isEmpty()) {
        _boxes[index]->clear();
        if (index > 0)
            focusBox(index - 1);
    } else {
        // Digits beyond the last box are dropped: "123456" pasted into index 2 of six boxes writes
        // 1 to 4 into indexes 2 to 5, and the focus stays on index 5.
        const int written = std::min(int(digits.size()), length() - index);
        for (int k = 0; k < written; ++k)
            _boxes[index + k]->setText(digits.at(k));
        focusBox(std::min(index + written, length() - 1));
    }
    notify();
}

bool OtpCodeInput::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
        const int index = int(_boxes.indexOf(qobject_cast<QLineEdit *>(watched)));
        // A filled box handles Backspace itself and reaches handleInput through textEdited. Index
        // 0 has no box before it, and -1 means the watched object is not a box.
        if (index > 0 && _boxes[index]->text().isEmpty()) {
            _boxes[index - 1]->clear();
            focusBox(index - 1);
            notify();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        restyle();
    return QWidget::eventFilter(watched, event);
}

void OtpCodeInput::focusBox(int index)
{
    QLineEdit *box = _boxes[index];
    box->setFocus(Qt::OtherFocusReason);
    box->setCursorPosition(int(box->text().size()));
}

void OtpCodeInput::notify()
{
    // Taken once, so a codeChanged slot that alters the boxes does not change what completed
    // reports.
    const QString current = code();
    Q_EMIT codeChanged(current);
    if (current.size() == length())
        Q_EMIT completed(current);
}

void OtpCodeInput::restyle()
{
    for (QLineEdit *box : std::as_const(_boxes)) {
        const QString state = _hasError               ? QStringLiteral("error")
                              : box->text().isEmpty() ? QStringLiteral("empty")
                                                      : QStringLiteral("filled");
        if (box->property("otpState").toString() == state)
            continue;
        setStyleState(box, "otpState", state);
    }
}

void OtpCodeInput::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBoxes();
}

void OtpCodeInput::placeBoxes()
{
    // Equal square cells in one row, at most kMaximumRowWidth wide and centred.
    const int n = length();
    // Without boxes the division by n below would be a division by zero.
    if (n == 0)
        return;
    const int rowWidth = std::min(width(), kMaximumRowWidth);
    // Width 400 with six boxes gives (400 - 50) / 6 = 58; the row then uses 398, and the 2 left
    // over are split between both sides.
    const int side = std::max(1, (rowWidth - (n - 1) * kBoxGap) / n);
    const int used = n * side + (n - 1) * kBoxGap;
    const int left = (width() - used) / 2;
    // The side depends on the width alone, so the resize this causes arrives at the same height
    // and settles.
    setFixedHeight(side);
    for (int i = 0; i < n; ++i)
        _boxes[i]->setGeometry(left + i * (side + kBoxGap), 0, side, side);
}

} // namespace corvanta
