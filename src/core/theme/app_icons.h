#pragma once

namespace corvanta {

// Glyphs of the Material icon font (AppFonts::iconFamily()), by their icon names.
namespace AppIcons {

inline constexpr char16_t add = 0xE145;
inline constexpr char16_t arrowBack = 0xE5C4;
inline constexpr char16_t arrowForward = 0xE5C8;
inline constexpr char16_t check = 0xE5CA;
inline constexpr char16_t checkCircle = 0xE86C;
inline constexpr char16_t chevronLeft = 0xE5CB;
inline constexpr char16_t chevronRight = 0xE5CC;
inline constexpr char16_t close = 0xE5CD;
inline constexpr char16_t cloudOff = 0xE2C1;
inline constexpr char16_t editOff = 0xE950;
inline constexpr char16_t errorOutline = 0xE001;
inline constexpr char16_t info = 0xE88E;
inline constexpr char16_t inventory2 = 0xE1A1;
inline constexpr char16_t refresh = 0xE5D5;
inline constexpr char16_t search = 0xE8B6;
inline constexpr char16_t storefront = 0xEA12;
inline constexpr char16_t warning = 0xE002;
inline constexpr char16_t warningAmber = 0xF083;
inline constexpr char16_t wifiOff = 0xE648;

} // namespace AppIcons

} // namespace corvanta
