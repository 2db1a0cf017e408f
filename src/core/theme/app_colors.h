#pragma once

#include <QColor>

namespace corvanta {

// The colours of the light theme, all opaque.
namespace AppColors {

inline constexpr QRgb primary = 0xFF2563EB;
inline constexpr QRgb primaryHover = 0xFF1D4ED8;
inline constexpr QRgb primaryPressed = 0xFF1E40AF;
inline constexpr QRgb onPrimary = 0xFFFFFFFF;
inline constexpr QRgb secondary = 0xFFF1F5F9;
inline constexpr QRgb onSecondary = 0xFF0F172A;
inline constexpr QRgb error = 0xFFEF4444;
inline constexpr QRgb errorHover = 0xFFDC2626;
inline constexpr QRgb onError = 0xFFFFFFFF;
inline constexpr QRgb surface = 0xFFFFFFFF;
inline constexpr QRgb text = 0xFF0F172A;
// Secondary lines: captions, hints, placeholders.
inline constexpr QRgb muted = 0xFF64748B;
inline constexpr QRgb outline = 0xFFE2E8F0;
inline constexpr QRgb background = 0xFFF8FAFC;
// Verdicts on amounts: money in or a match, money out or short, over.
inline constexpr QRgb success = 0xFF16A34A;
inline constexpr QRgb rose = 0xFFE11D48;
inline constexpr QRgb amber = 0xFFD97706;
inline constexpr QRgb teal = 0xFF0D9488;

} // namespace AppColors

} // namespace corvanta
