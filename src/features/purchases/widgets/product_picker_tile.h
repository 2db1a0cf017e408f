#pragma once

#include "domain/product.h"

#include <QPushButton>

#include <optional>

namespace corvanta {

class Translator;
struct FormatContext;

// One product of the purchase product picker: its name, SKU and stock, its cost, and whether it
// is on the form already. A product on the form takes no taps; one on another line is dimmed.
class ProductPickerTile : public QPushButton
{
    Q_OBJECT

public:
    struct State
    {
        // The product of the line being chosen for.
        bool current = false;
        // On the form already (the current product included).
        bool taken = false;
        // Whether it is ticked; none in a picker of one product.
        std::optional<bool> selected;
    };

    ProductPickerTile(const Product &product, State state, const Translator &translator,
                      const FormatContext &format, QWidget *parent = nullptr);

    const State &state() const { return _state; }
    const Product &product() const { return _product; }

private:
    Product _product;
    State _state;
};

} // namespace corvanta
