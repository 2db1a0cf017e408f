#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace corvanta {

// One grid breakpoint: from this available width on, the grid has this many columns.
struct ColumnBreakpoint
{
    int minWidth = 0;
    int columns = 1;
};

// One desktop arrangement of the till; the user's choice is stored as its id.
struct PosLayoutSpec
{
    QString id;
    QString navStyle;    // "sidebar", "slim", "rail" or "bottom"
    QString productView; // "cards", "rows", "compact", "tiles" or "storefront"
    QString mobileProductView;
    QList<ColumnBreakpoint> columns; // widest first
    int rowHeight = 0;
    int mobileRowHeight = 0;
    QString cartSide;       // "right" or "bottom"
    int cartWidth = 0;      // fixed width, or the smallest width of a resizable cart
    int cartMaxPercent = 0; // 0: the cart column is not resizable
    int cartPercent = 0;    // 0: the cart width is not proportional
    int cartMinWidth = 0;
    int productsMinWidth = 0;
    QString cartDensity;  // "compact" or "wide"
    QString shortcutsBar; // "none", "compact" or "full"
};

// One navigation arrangement for phone-sized screens.
struct MobileLayoutSpec
{
    QString id;
    bool bottomNav = false;
    bool drawer = false;
    bool supportLabel = false;
};

// Cart and product pane widths of a till layout, in logical pixels.
struct PaneWidths
{
    double cart = 0;
    double products = 0;
    bool operator==(const PaneWidths &) const = default;
};

// The layouts in the order they are offered; ids are unique.
const QList<PosLayoutSpec> &kPosLayouts();
const QList<MobileLayoutSpec> &kMobileLayouts();

// True only for a string that is the id of a layout (ids match exactly).
bool isPosLayout(const QVariant &value);
bool isMobileLayout(const QVariant &value);

// The layout of the id; an unknown id gives the default ("grid", "bar").
const PosLayoutSpec &posLayoutSpec(const QString &id);
const MobileLayoutSpec &mobileLayoutSpec(const QString &id);

QString productViewFor(const QString &id, bool phone);
int rowHeightFor(const QString &id, bool phone);
int columnsFor(const QString &id, bool phone, double width);
PaneWidths paneWidths(const QString &id, double width);

} // namespace corvanta
