#pragma once

#include "features/printers/widgets/laid_out_button.h"

namespace corvanta {

// A large choice of the printer wizard: an icon in a square, a bold title on one line and a
// description on at most two, both cut with an ellipsis. The chosen one wears the accent: its
// border, a tint and a check mark at the end. A tap anywhere on it chooses it.
class BigOption : public LaidOutButton
{
    Q_OBJECT

public:
    BigOption(char16_t icon, const QString &title, const QString &description, bool selected,
              QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }

private:
    bool _selected;
};

} // namespace corvanta
