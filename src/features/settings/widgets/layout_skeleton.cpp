/*
 * Paints a thumbnail of a till or phone layout from the layout's own specification. paintEvent()
 * draws the ground and passes on to paintTill() or paintPhone(), which place tinted blocks at
 * fixed or scaled positions. For the till, pane widths are worked out for an imagined full-size
 * window and scaled down to the widget. Selection changes nothing but the strength of the tint on
 * the cart or the phone's bottom bar.
 */
#include "features/settings/widgets/layout_skeleton.h"

#include "core/services/pos_layout.h"
#include "core/theme/app_colors.h"

#include <QPainter>

#include <algorithm>

namespace corvanta {

namespace {

// Width of the imagined till window; pane widths are computed at this size and then scaled to the
// widget.
constexpr double kVirtualWidth = 1440;

void block(QPainter &painter, QRectF rect, double radius, const QColor &colour)
{
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, radius, radius);
}

// Width of the side navigation in the imagined window. Styles without one, such as "bottom", give
// 0, which also leaves out its block in paintTill().
double navWidth(const QString &navStyle)
{
    if (navStyle == u"sidebar")
        return 250;
    if (navStyle == u"rail")
        return 72;
    return 0;
}

} // namespace

LayoutSkeleton::LayoutSkeleton(Kind kind, const QString &layout, QWidget *parent)
    : QWidget(parent)
    , _kind(kind)
    , _layout(layout)
{
    setObjectName(kind == Kind::till ? QStringLiteral("pos-layout-preview")
                                     : QStringLiteral("mobile-layout-preview"));
    // The offsets in the paint methods are plain pixels chosen against these sizes, so a change
    // here needs them checked too.
    setFixedSize(kind == Kind::till ? QSize(60, 42) : QSize(28, 42));
}

void LayoutSkeleton::setSelected(bool selected)
{
    // PosLayoutCard::render() calls this for its options on each change, so an unchanged state
    // skips the repaint.
    if (_selected == selected)
        return;
    _selected = selected;
    update();
}

void LayoutSkeleton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    block(painter, QRectF(rect()), 3, withOpacity(AppColors::outline, 1));
    if (_kind == Kind::till)
        paintTill(painter);
    else
        paintPhone(painter);
}

void LayoutSkeleton::paintTill(QPainter &painter) const
{
    const PosLayoutSpec &spec = posLayoutSpec(_layout);
    const double W = width();
    const double H = height();
    const double a = navWidth(spec.navStyle);
    // The panes share what the navigation leaves: with a sidebar, 1440 - 250 = 1190.
    const PaneWidths panes = paneWidths(_layout, kVirtualWidth - a);
    const bool framed = spec.navStyle == u"sidebar" || spec.navStyle == u"rail";
    const double b = framed ? 4 : 3;
    const double c = spec.navStyle == u"bottom" ? 4 : 0;
    // Scales the navigation to the widget: at 60 pixels wide, a rail becomes 72 / 1440 * 60 = 3.
    const double d = a / kVirtualWidth * W;
    const QColor chrome = withOpacity(AppColors::slate600, 0.25);
    if (d > 0)
        block(painter, QRectF(0, 0, d, H), 0, chrome);
    block(painter, QRectF(d, 0, W - d, b), 0, chrome);
    if (c > 0)
        block(painter, QRectF(0, H - c, W, c), 0, chrome);
    const double e = W - d;
    const double h = H - b - c;
    const bool right = spec.cartSide == u"right";
    // A cart on the right keeps its share of the content width; a pane of 357 out of 1190 would
    // take 30 per cent of e. Otherwise the cart is a band 11 high across the bottom of the
    // content.
    const double f = right ? panes.cart / (kVirtualWidth - a) * e : e;
    const QRectF cart = right ? QRectF(d + e - f, b, f, h) : QRectF(d, b + h - 11, e, 11);
    const double productArea = right ? e - f : e;
    const QColor tile = withOpacity(AppColors::slate600, 0.2);
    const QString view = productViewFor(_layout, false);
    if (view == u"rows") {
        for (int i = 0; i < 6; ++i)
            block(painter, QRectF(d + 2, b + 2 + 3 * i, productArea - 4, 1.6), 0.6, tile);
    } else {
        // At least one column, because the count is a divisor below.
        const int m = std::max(1, columnsFor(_layout, false, panes.products));
        const double t = view == u"tiles" || view == u"storefront" ? 9
                         : view == u"compact"                      ? 4.5
                                                                   : 7;
        // Each column takes its tile plus a gap of 1.2. An area of 33 with 3 columns gives 30 / 3
        // - 1.2 = 8.8. With many columns this can reach zero or less, hence the minimum of 0.5
        // when drawing.
        const double w = (productArea - 3) / m - 1.2;
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < m; ++j)
                block(painter,
                      QRectF(d + 2 + j * (w + 1.2), b + 2 + k * (t + 1.5), std::max(w, 0.5), t), 1,
                      tile);
    }
    block(painter, cart, 1, withOpacity(AppColors::primary, _selected ? 0.45 : 0.25));
    const int lines = right ? 4 : 2;
    for (int i = 0; i < lines; ++i)
        block(painter,
              QRectF(cart.x() + 1.5, cart.y() + 2 + 2.6 * i, std::max(cart.width() - 3, 0.5), 1.2),
              0.5, withOpacity(AppColors::surface, 0.9));
}

void LayoutSkeleton::paintPhone(QPainter &painter) const
{
    const MobileLayoutSpec &spec = mobileLayoutSpec(_layout);
    const double W = width();
    const double H = height();
    block(painter, QRectF(0, 0, W, 5), 0, withOpacity(AppColors::slate600, 0.25));
    if (spec.drawer)
        for (int i = 0; i < 3; ++i)
            block(painter, QRectF(2, 1.4 + 1.1 * i, 3.4, 0.7), 0.35,
                  withOpacity(AppColors::primary, 0.7));
    const double c = spec.bottomNav ? 5 : 0;
    // Counts the rows that fit between the top bar and the bottom one. At a height of 42 that is
    // 29 / 4, so 7 rows, with bottom navigation, and 34 / 4, so 8, without.
    const int n = int((H - 5 - c - 3) / 4);
    for (int i = 0; i < n; ++i)
        block(painter, QRectF(2.5, 7.5 + 4 * i, W - 5, 2.6), 0.8,
              withOpacity(AppColors::text, 0.2));
    if (c > 0) {
        block(painter, QRectF(0, H - c, W, c), 0,
              withOpacity(AppColors::primary, _selected ? 0.35 : 0.2));
        for (int i = 0; i < 4; ++i)
            block(painter, QRectF(2.5 + 5.9 * i, H - c + 1.6, 2.6, 1.8), 0.6,
                  withOpacity(AppColors::primary, 0.6));
    }
}

} // namespace corvanta
