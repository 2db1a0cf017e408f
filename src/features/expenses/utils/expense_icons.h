#pragma once

namespace corvanta::ExpenseIcons {

// Glyphs of the Material icon font that only the expense book draws.
inline constexpr char16_t archive = 0xE149;
inline constexpr char16_t calendarToday = 0xE935;
inline constexpr char16_t filterList = 0xE152;
inline constexpr char16_t label = 0xE892;
inline constexpr char16_t unarchive = 0xE169;

} // namespace corvanta::ExpenseIcons
