/*
 * Works out the sizes of the till's cart areas by plain arithmetic on the values passed in,
 * without state.
 */
#include "features/pos/utils/till_layout.h"

#include "core/services/pos_layout.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

constexpr double kCardShare = 0.58;
constexpr double kCardFrame = 48;

} // namespace

CartWidthBounds cartWidthBounds(const PosLayoutSpec &spec, double bodyWidth)
{
    const double min = spec.cartWidth;
    const double max = std::round(bodyWidth * spec.cartMaxPercent / 100.0);
    // In a narrow body the share can fall below the smallest width. Lifting it to `min` keeps the
    // bounds in the order std::clamp requires.
    return {min, std::max(min, max)};
}

double shownCartWidth(const CartWidthBounds &bounds, std::optional<double> dragWidth,
                      double savedWidth)
{
    const double wanted = dragWidth ? *dragWidth : savedWidth > 0 ? savedWidth : bounds.min;
    return std::clamp(wanted, bounds.min, bounds.max);
}

double cartFirstCardWidth(const PosLayoutSpec &spec, double bodyWidth)
{
    const double inner = std::max(0.0, bodyWidth - kCardFrame);
    double card = std::round(inner * kCardShare);
    card = std::max(card, double(spec.cartMinWidth));
    // Applied after the card's own minimum, so the products' minimum wins. The result can drop
    // below zero, hence the last clamp.
    card = std::min(card, inner - spec.productsMinWidth);
    return std::clamp(card, 0.0, inner);
}

int bottomDockHeight(bool empty, bool severalCarts)
{
    if (empty)
        return severalCarts ? 144 : 80;
    return severalCarts ? 184 : 120;
}

} // namespace corvanta
