/*
 * Holds the fixed tables of till and phone arrangements and works out what an arrangement gives on
 * screen: product view, row height, column count and pane widths. Both tables are built on first
 * use and stay constant, so references into them remain good while the program runs. Ids are
 * matched in one search, and the measuring functions start from posLayoutSpec, so an unknown id is
 * measured as the first entry instead of failing.
 */
#include "core/services/pos_layout.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

// The pointer returned points into `specs`, so the list must outlive it; the callers pass the
// static tables.
template <typename Spec>
const Spec *findById(const QList<Spec> &specs, const QVariant &value)
{
    // Other kinds are refused before toString could convert them, so a number never matches by its
    // digits.
    if (value.typeId() != QMetaType::QString)
        return nullptr;
    const QString id = value.toString();
    const auto it = std::find_if(specs.cbegin(), specs.cend(),
                                 [&id](const Spec &spec) { return spec.id == id; });
    return it == specs.cend() ? nullptr : &*it;
}

} // namespace

// clang-format off
const QList<PosLayoutSpec> &kPosLayouts()
{
    // Order matters here: the first entry is the fallback for unknown ids, and each column list
    // must run from widest to narrowest, because columnsFor takes the first match.
    static const QList<PosLayoutSpec> layouts{
        {QStringLiteral("grid"), QStringLiteral("sidebar"), QStringLiteral("cards"), QStringLiteral("cards"),
         {{1180, 5}, {900, 4}, {560, 4}, {420, 3}, {380, 2}, {0, 2}}, 142, 142,
         QStringLiteral("right"), 420, 0, 0, 0, 0, QStringLiteral("compact"), QStringLiteral("compact")},
        {QStringLiteral("counter"), QStringLiteral("slim"), QStringLiteral("rows"), QStringLiteral("rows"),
         {{0, 1}}, 54, 54,
         QStringLiteral("right"), 480, 50, 0, 0, 0, QStringLiteral("compact"), QStringLiteral("full")},
        {QStringLiteral("cart"), QStringLiteral("rail"), QStringLiteral("compact"), QStringLiteral("compact"),
         {{1180, 4}, {900, 3}, {560, 2}, {0, 1}}, 98, 96,
         QStringLiteral("right"), 0, 0, 55, 420, 340, QStringLiteral("wide"), QStringLiteral("full")},
        {QStringLiteral("big"), QStringLiteral("bottom"), QStringLiteral("tiles"), QStringLiteral("tiles"),
         {{1180, 6}, {900, 5}, {560, 4}, {420, 3}, {380, 2}, {0, 1}}, 156, 156,
         QStringLiteral("bottom"), 0, 0, 0, 0, 0, QStringLiteral("compact"), QStringLiteral("none")},
        {QStringLiteral("shop"), QStringLiteral("sidebar"), QStringLiteral("storefront"), QStringLiteral("storefront"),
         {{1180, 6}, {900, 5}, {700, 4}, {420, 3}, {0, 2}}, 206, 206,
         QStringLiteral("right"), 420, 0, 0, 0, 0, QStringLiteral("compact"), QStringLiteral("compact")},
    };
    return layouts;
}

const QList<MobileLayoutSpec> &kMobileLayouts()
{
    static const QList<MobileLayoutSpec> layouts{
        {QStringLiteral("bar"), true, false, true},
        {QStringLiteral("drawer"), false, true, false},
    };
    return layouts;
}
// clang-format on

bool isPosLayout(const QVariant &value)
{
    return findById(kPosLayouts(), value) != nullptr;
}

bool isMobileLayout(const QVariant &value)
{
    return findById(kMobileLayouts(), value) != nullptr;
}

const PosLayoutSpec &posLayoutSpec(const QString &id)
{
    const PosLayoutSpec *spec = findById(kPosLayouts(), id);
    return spec ? *spec : kPosLayouts().front();
}

const MobileLayoutSpec &mobileLayoutSpec(const QString &id)
{
    const MobileLayoutSpec *spec = findById(kMobileLayouts(), id);
    return spec ? *spec : kMobileLayouts().front();
}

QString productViewFor(const QString &id, bool phone)
{
    const PosLayoutSpec &spec = posLayoutSpec(id);
    return phone ? spec.mobileProductView : spec.productView;
}

int rowHeightFor(const QString &id, bool phone)
{
    const PosLayoutSpec &spec = posLayoutSpec(id);
    return phone ? spec.mobileRowHeight : spec.rowHeight;
}

int columnsFor(const QString &id, bool phone, double width)
{
    if (productViewFor(id, phone) == u"rows")
        return 1;
    // For "grid" at width 1000, 1180 is too wide and 900 fits, so the answer is 4 columns.
    for (const ColumnBreakpoint &breakpoint : posLayoutSpec(id).columns) {
        if (breakpoint.minWidth <= width)
            return breakpoint.columns;
    }
    return 1; // a width that is not a number matches no breakpoint
}

PaneWidths paneWidths(const QString &id, double width)
{
    const PosLayoutSpec &spec = posLayoutSpec(id);
    // A cart below the products takes no width from them, so its width is given as 0.
    if (spec.cartSide == u"bottom")
        return {0, width};
    if (width < 0)
        width = 0;
    double cart;
    if (spec.cartPercent != 0) {
        // Each clamp runs in this order on purpose: a narrow body keeps the products' minimum
        // before the cart's.
        cart = std::round(spec.cartPercent * width / 100);
        // For "cart" at width 1000, 55 % gives 550 and no clamp applies. At 700, 385 rises to 420,
        // then falls to 360 so that the products keep 340.
        if (cart < spec.cartMinWidth)
            cart = spec.cartMinWidth;
        if (cart > width - spec.productsMinWidth)
            cart = width - spec.productsMinWidth;
        if (cart > width)
            cart = width;
        // At width 300 the clamp for the products leaves -40, which becomes 0 here, and the
        // products get all 300.
        if (cart < 0)
            cart = 0;
    } else {
        cart = std::min(width, double(spec.cartWidth)); // keeps a width that is not a number
    }
    return {cart, width - cart};
}

} // namespace corvanta
