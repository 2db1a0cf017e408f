#pragma once

#include <QPushButton>

namespace corvanta {

class Translator;
struct FormatContext;
struct Product;

// One product of the promotion picker: its name, a line with the SKU, the stock and a badge, and
// at the end its price and the check mark. A product already on the list is dimmed, carries no
// check mark and cannot be chosen.
class PromoPickTile : public QPushButton
{
    Q_OBJECT
public:
    PromoPickTile(const Product &product, bool selected, bool excluded,
                  const Translator &translator, const FormatContext &format,
                  QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }

    // As tall as its two lines: a button's own hint knows only its (empty) text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool _selected;
};

} // namespace corvanta
