#pragma once

#include "core/widgets/busy_button.h"

namespace corvanta {

// The wide button with a check mark at the foot of a numpad sheet; grey and inert while disabled.
class NumpadConfirmButton : public BusyButton
{
    Q_OBJECT

public:
    explicit NumpadConfirmButton(QWidget *parent = nullptr);
};

} // namespace corvanta
