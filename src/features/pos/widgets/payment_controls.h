#pragma once

#include "core/theme/style_state.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

namespace corvanta {

// The controls that every step of the checkout shares. Their looks live in the style sheet under
// the properties set here.

// The step's main action on a colour gradient: green by default, blue for the new-customer save
// and the new-sale button. A disabled button is greyed; a loading one shows a spinner before its
// label.
class GradientButton : public QPushButton
{
    Q_OBJECT
public:
    enum class Tone { green, blue };

    GradientButton(const QString &objectName, Tone tone, std::optional<char16_t> icon,
                   QWidget *parent = nullptr);

    void setLoading(bool loading);

private:
    std::optional<char16_t> _icon;
    bool _loading = false;
};

// A secondary action with a thin border; the compact form is lower, with smaller text and icon.
QPushButton *outlineButton(const QString &objectName, std::optional<char16_t> icon, bool compact,
                           QWidget *parent);

// The small caption above a field; callers pass the translated text upper-cased.
QLabel *fieldLabel(const QString &text, QWidget *parent);

// The large centred amount field, with a clear button at its end while it holds an amount.
class AmountField : public QFrame
{
    Q_OBJECT
public:
    AmountField(const QString &objectName, const QString &clearTooltip,
                std::function<void()> onClear, QWidget *parent = nullptr);

    QLineEdit *edit() const { return _edit; }
    // Replaces the text only when it differs, so typing keeps its cursor. An amount put in for
    // the cashier (the total, a quick amount) is selected, so the first digit typed replaces it.
    void display(const QString &text, bool hasAmount);

private:
    QLineEdit *_edit;
    QPushButton *_clear;
    QWidget *_balance;
};

// The compact fields of the customer step: dense, filled, with an optional leading icon.
QLineEdit *smallField(const QString &objectName, const QString &hint, std::optional<char16_t> icon,
                      QWidget *parent);

// The round badge with a customer's initial.
QLabel *avatarLabel(QWidget *parent);

} // namespace corvanta
