#pragma once

namespace corvanta {

// Glyphs of the Material icon font (AppFonts::iconFamily()), by their icon names.
namespace AppIcons {

inline constexpr char16_t checkCircle = 0xE86C;
inline constexpr char16_t close = 0xE5CD;
inline constexpr char16_t editOff = 0xE950;
inline constexpr char16_t errorOutline = 0xE001;
inline constexpr char16_t info = 0xE88E;
inline constexpr char16_t storefront = 0xEA12;
inline constexpr char16_t warning = 0xE002;
inline constexpr char16_t warningAmber = 0xF083;

} // namespace AppIcons

} // namespace corvanta
