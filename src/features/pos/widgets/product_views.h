#pragma once

#include "domain/product.h"

#include <QRgb>
#include <QString>

class QPainter;
class QRect;

namespace corvanta {

class PaintedThumbs;
class Translator;
struct FormatContext;

// How a product's stock reads on the till: a fixed bound of 10, whatever the product's own
// low-stock threshold.
enum class StockState { out, low, in };
StockState stockStateOf(double stock);

// The percentage off shown while a promotion runs: 100 − promo ÷ selling × 100, whole, halves away
// from zero; 0 without an active promotion.
int promoPercentOff(const Product &product, bool promoActive);

// One entry of the tile palette.
struct TileTint
{
    QRgb surface;
    QRgb border;
    QRgb inCartSurface;
    QRgb accent;
    QRgb ink;
    QRgb priceInk;
    QRgb badge;
};
// The same product always gets the same tint: a 31-multiplier hash of the id's UTF-16 units.
int tintIndexFor(const QString &productId);
const TileTint &tintFor(const QString &productId);

// The product view ids of the till.
namespace ProductView {
inline const QString rows = QStringLiteral("rows");
inline const QString tiles = QStringLiteral("tiles");
inline const QString compact = QStringLiteral("compact");
inline const QString storefront = QStringLiteral("storefront");
inline const QString cards = QStringLiteral("cards");
} // namespace ProductView

// Everything one product cell is drawn from.
struct ProductCell
{
    const Product &product;
    // The product's quantity in the active cart.
    double quantity = 0;
    bool flashing = false;
    bool promoActive = false;
    bool hovered = false;
    // Rows only: the grid is narrower than 560.
    bool dense = false;
    // Draws the product pictures of the views that show one; none draws placeholders.
    const PaintedThumbs *thumbs = nullptr;
};

// Draws the cell in one of the five views into `rect` (an unknown view id draws a card).
void paintProductCell(QPainter &painter, const QRect &rect, const QString &view,
                      const ProductCell &cell, const Translator &translator,
                      const FormatContext &format);

} // namespace corvanta
