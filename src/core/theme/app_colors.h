#pragma once

#include <QColor>

namespace corvanta {

// The colours of the light theme, all opaque.
namespace AppColors {

inline constexpr QRgb primary = 0xFF2563EB;
inline constexpr QRgb primaryHover = 0xFF1D4ED8;
inline constexpr QRgb primaryPressed = 0xFF1E40AF;
inline constexpr QRgb onPrimary = 0xFFFFFFFF;
// The ground of primary glyph badges, of the active support button and of a chosen range of days.
inline constexpr QRgb primaryContainer = 0xFFDBEAFE;
inline constexpr QRgb secondary = 0xFFF1F5F9;
inline constexpr QRgb onSecondary = 0xFF0F172A;
inline constexpr QRgb error = 0xFFEF4444;
inline constexpr QRgb errorHover = 0xFFDC2626;
// The ground of an error mark, as the status of a product out of stock.
inline constexpr QRgb errorSurface = 0xFFFEF2F2;
inline constexpr QRgb onError = 0xFFFFFFFF;
inline constexpr QRgb surface = 0xFFFFFFFF;
// A white tile under the pointer.
inline constexpr QRgb surfaceHover = 0xFFFAFAFA;
inline constexpr QRgb text = 0xFF0F172A;
// A step below the text: the glyphs of plain controls, the slate tag.
inline constexpr QRgb textSoft = 0xFF334155;
// Secondary lines: captions, hints, placeholders.
inline constexpr QRgb muted = 0xFF64748B;
// Marks that only separate, as the chevrons between breadcrumbs.
inline constexpr QRgb faint = 0xFF94A3B8;
inline constexpr QRgb outline = 0xFFE2E8F0;
// Outlines that have to show on white: the ring of an unchosen choice.
inline constexpr QRgb outlineStrong = 0xFFCBD5E1;
inline constexpr QRgb background = 0xFFF8FAFC;
// The stock lists: the line between their rows and the track of a stock bar; the border of their
// boxes and cards and the line under their column header, whose ground is listHeader.
inline constexpr QRgb rowHairline = 0xFFEEF0F3;
inline constexpr QRgb listBorder = 0xFFE6E8EC;
inline constexpr QRgb listHeader = 0xFFF6F7F9;
// Verdicts on amounts: money in or a match, money out or short, over.
inline constexpr QRgb success = 0xFF16A34A;
// A product in stock, and a profit on a product's price.
inline constexpr QRgb inStock = 0xFF2EBA7C;
inline constexpr QRgb rose = 0xFFE11D48;
inline constexpr QRgb amber = 0xFFD97706;
inline constexpr QRgb teal = 0xFF0D9488;
// Waiting and degraded states: records the backend does not have yet, sales kept offline,
// notices. The text and glyphs, the card ground, the chip and notice ground, the text on it and
// the border.
inline constexpr QRgb warning = 0xFFB45309;
inline constexpr QRgb warningSurface = 0xFFFFFBEB;
inline constexpr QRgb warningContainer = 0xFFFEF3C7;
inline constexpr QRgb onWarningContainer = 0xFF92400E;
inline constexpr QRgb warningOutline = 0xFFFDE68A;

// Hues that only tell kinds apart (figure cards, tenders, shortcut sections), by strength from
// the palest ground (50) to the deepest ink (950). A strength that is also a role above is named
// by its role.
inline constexpr QRgb blue50 = 0xFFEFF6FF;
inline constexpr QRgb blue500 = 0xFF3B82F6;
inline constexpr QRgb rose50 = 0xFFFFF1F2;
inline constexpr QRgb rose100 = 0xFFFFE4E6;
inline constexpr QRgb rose200 = 0xFFFECDD3;
inline constexpr QRgb rose500 = 0xFFF43F5E;
inline constexpr QRgb rose700 = 0xFFBE123C;
inline constexpr QRgb rose950 = 0xFF4C0519;
inline constexpr QRgb pink100 = 0xFFFCE7F3;
inline constexpr QRgb pink600 = 0xFFDB2777;
inline constexpr QRgb red100 = 0xFFFEE2E2;
inline constexpr QRgb orange50 = 0xFFFFF7ED;
inline constexpr QRgb orange100 = 0xFFFFEDD5;
inline constexpr QRgb orange200 = 0xFFFED7AA;
inline constexpr QRgb orange500 = 0xFFF97316;
inline constexpr QRgb orange600 = 0xFFEA580C;
inline constexpr QRgb orange700 = 0xFFC2410C;
inline constexpr QRgb orange950 = 0xFF431407;
inline constexpr QRgb amber500 = 0xFFF59E0B;
inline constexpr QRgb amber950 = 0xFF451A03;
inline constexpr QRgb green100 = 0xFFDCFCE7;
inline constexpr QRgb emerald50 = 0xFFECFDF5;
inline constexpr QRgb emerald100 = 0xFFD1FAE5;
inline constexpr QRgb emerald200 = 0xFFA7F3D0;
inline constexpr QRgb emerald500 = 0xFF10B981;
inline constexpr QRgb emerald600 = 0xFF059669;
inline constexpr QRgb emerald700 = 0xFF047857;
inline constexpr QRgb emerald950 = 0xFF022C22;
inline constexpr QRgb teal50 = 0xFFF0FDFA;
inline constexpr QRgb teal100 = 0xFFCCFBF1;
inline constexpr QRgb teal200 = 0xFF99F6E4;
inline constexpr QRgb teal500 = 0xFF14B8A6;
inline constexpr QRgb teal700 = 0xFF0F766E;
inline constexpr QRgb teal950 = 0xFF042F2E;
inline constexpr QRgb sky50 = 0xFFF0F9FF;
inline constexpr QRgb sky100 = 0xFFE0F2FE;
inline constexpr QRgb sky200 = 0xFFBAE6FD;
inline constexpr QRgb sky500 = 0xFF0EA5E9;
inline constexpr QRgb sky600 = 0xFF0284C7;
inline constexpr QRgb sky700 = 0xFF0369A1;
inline constexpr QRgb sky950 = 0xFF082F49;
inline constexpr QRgb indigo50 = 0xFFEEF2FF;
inline constexpr QRgb indigo100 = 0xFFE0E7FF;
inline constexpr QRgb indigo200 = 0xFFC7D2FE;
inline constexpr QRgb indigo500 = 0xFF6366F1;
inline constexpr QRgb indigo600 = 0xFF4F46E5;
inline constexpr QRgb indigo700 = 0xFF4338CA;
inline constexpr QRgb indigo950 = 0xFF1E1B4B;
inline constexpr QRgb violet50 = 0xFFF5F3FF;
inline constexpr QRgb violet100 = 0xFFEDE9FE;
inline constexpr QRgb violet200 = 0xFFDDD6FE;
inline constexpr QRgb violet500 = 0xFF8B5CF6;
inline constexpr QRgb violet600 = 0xFF7C3AED;
inline constexpr QRgb violet700 = 0xFF6D28D9;
inline constexpr QRgb violet950 = 0xFF2E1065;
inline constexpr QRgb slate600 = 0xFF475569;

// The camera scanner: the dark ground behind and around the camera picture, and its marks.
namespace Scanner {
inline constexpr QRgb ground = 0xFF000000;
inline constexpr QRgb panel = 0xFF0B0F19;
inline constexpr QRgb card = 0xFF111827;
inline constexpr QRgb mark = 0xFFFFFFFF;
} // namespace Scanner

// The phone's "more" menu gives each destination a brighter hue of its own.
namespace MenuHues {
inline constexpr QRgb cyan = 0xFF00BCD4;
inline constexpr QRgb lime = 0xFFCDDC39;
inline constexpr QRgb blue = 0xFF2196F3;
inline constexpr QRgb pink = 0xFFE91E63;
inline constexpr QRgb amber = 0xFFFFC107;
inline constexpr QRgb green = 0xFF4CAF50;
inline constexpr QRgb orange = 0xFFFF9800;
inline constexpr QRgb teal = 0xFF009688;
inline constexpr QRgb indigo = 0xFF3F51B5;
inline constexpr QRgb purple = 0xFF9C27B0;
inline constexpr QRgb blueGrey = 0xFF607D8B;
} // namespace MenuHues

// Inks of printed stickers, fixed whatever the screen theme.
namespace Print {
inline constexpr QRgb stickerShopName = 0xFF424242;
inline constexpr QRgb stickerCutGuide = 0xFF9E9E9E;
} // namespace Print

} // namespace AppColors

// `colour` at an opacity from 0 (clear) to 255 (opaque): overlays, scrims and shadows take the
// theme's colours this way.
inline QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// `colour` at an opacity from 0 (clear) to 1 (opaque): the tints that fill and edge cards, chips
// and tiles.
inline QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace corvanta
