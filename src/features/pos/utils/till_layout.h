#pragma once

#include <optional>

namespace corvanta {

struct PosLayoutSpec;

// The bounds of a resizable cart column in a body `bodyWidth` wide: from the layout's smallest
// cart width to its largest share of the body, never below the smallest.
struct CartWidthBounds
{
    double min = 0;
    double max = 0;
    bool operator==(const CartWidthBounds &) const = default;
};
CartWidthBounds cartWidthBounds(const PosLayoutSpec &spec, double bodyWidth);

// The width the resizable column shows: a running drag, else the saved width (above 0), else the
// smallest; always held within the bounds. The saved width itself is kept as it was saved.
double shownCartWidth(const CartWidthBounds &bounds, std::optional<double> dragWidth,
                      double savedWidth);

// The cart-first card's width in a body `bodyWidth` wide (padding 16 on both sides, a gap of 16).
double cartFirstCardWidth(const PosLayoutSpec &spec, double bodyWidth);

// The bottom dock's height for an empty or filled active cart, with one or several carts open.
int bottomDockHeight(bool empty, bool severalCarts);

} // namespace corvanta
