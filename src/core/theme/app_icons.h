/*
 * Names the icons of the interface as single UTF-16 code units, so screens can write an icon name
 * instead of a bare number. A constant is only a character: it turns into a picture when it is put
 * in a string and drawn with AppFonts::iconFont(), while in a text font the same character has no
 * agreed meaning. The values lie between 0xE001 and 0xF18C, inside the Unicode private use area
 * U+E000 to U+F8FF, where the font alone decides what a code shows. Replacing the icon font
 * therefore means checking these numbers against the new one.
 */
#pragma once

namespace corvanta {

// Glyphs of the Material icon font (AppFonts::iconFamily()), by their icon names.
namespace AppIcons {

// Being inline, the constant is one object shared by the sources that include this header; being
// constexpr, it can also serve in case labels and other constant expressions.
inline constexpr char16_t accountBalanceWallet = 0xE850;
inline constexpr char16_t add = 0xE145;
inline constexpr char16_t attachMoney = 0xE227;
// Stands beside attachMoney and not in its alphabetical place, so search by name before adding an
// entry.
inline constexpr char16_t percent = 0xEB58;
inline constexpr char16_t apps = 0xE5C3;
// Private use characters are not mirrored by right-to-left text layout, so a mirrored screen has
// to choose between arrowBack and arrowForward itself.
inline constexpr char16_t arrowBack = 0xE5C4;
inline constexpr char16_t arrowForward = 0xE5C8;
inline constexpr char16_t backspace = 0xE14A;
inline constexpr char16_t barChart = 0xE26B;
inline constexpr char16_t bluetooth = 0xE1A7;
inline constexpr char16_t bolt = 0xEA0B;
inline constexpr char16_t build = 0xE869;
inline constexpr char16_t business = 0xE0AF;
inline constexpr char16_t callSplit = 0xE0B6;
inline constexpr char16_t check = 0xE5CA;
inline constexpr char16_t checkCircle = 0xE86C;
inline constexpr char16_t chevronLeft = 0xE5CB;
inline constexpr char16_t chevronRight = 0xE5CC;
inline constexpr char16_t close = 0xE5CD;
inline constexpr char16_t cloudOff = 0xE2C1;
inline constexpr char16_t creditCard = 0xE870;
inline constexpr char16_t contentCopy = 0xE14D;
inline constexpr char16_t cropFree = 0xE3C2;
inline constexpr char16_t deleteOutline = 0xE92E;
inline constexpr char16_t dragIndicator = 0xE945;
inline constexpr char16_t edit = 0xE3C9;
// Not next to edit (0xE3C9), so an "off" form cannot be computed from its "on" form and needs its
// own entry.
inline constexpr char16_t editOff = 0xE950;
inline constexpr char16_t errorOutline = 0xE001;
inline constexpr char16_t exitToApp = 0xE879;
inline constexpr char16_t expandLess = 0xE5CE;
inline constexpr char16_t expandMore = 0xE5CF;
inline constexpr char16_t fileDownload = 0xE2C4;
inline constexpr char16_t flashOn = 0xE3E7;
inline constexpr char16_t globe = 0xE80B;
inline constexpr char16_t group = 0xE7EF;
inline constexpr char16_t history = 0xE889;
inline constexpr char16_t home = 0xE88A;
inline constexpr char16_t info = 0xE88E;
inline constexpr char16_t insights = 0xF092;
inline constexpr char16_t inventory = 0xE179;
// A different glyph from inventory (0xE179), not a newer value for it; the two are not
// interchangeable.
inline constexpr char16_t inventory2 = 0xE1A1;
inline constexpr char16_t keyboard = 0xE312;
inline constexpr char16_t language = 0xE894;
inline constexpr char16_t list = 0xE896;
inline constexpr char16_t liveHelp = 0xE0C6;
inline constexpr char16_t localShipping = 0xE558;
inline constexpr char16_t lockOutline = 0xE899;
inline constexpr char16_t lockReset = 0xEADE;
inline constexpr char16_t logout = 0xE9BA;
inline constexpr char16_t mail = 0xE0BE;
// The highest value in the list. It still fits one char16_t, whereas a code point above 0xFFFF
// would need a surrogate pair and could not be stored in this type.
inline constexpr char16_t markEmailRead = 0xF18C;
inline constexpr char16_t menu = 0xE5D2;
inline constexpr char16_t moneyOff = 0xE25C;
inline constexpr char16_t moreHoriz = 0xE5D3;
inline constexpr char16_t navigation = 0xE55D;
inline constexpr char16_t payments = 0xEF63;
inline constexpr char16_t person = 0xE7FD;
inline constexpr char16_t phone = 0xE0CD;
inline constexpr char16_t pin = 0xF045;
inline constexpr char16_t pointOfSale = 0xF17E;
inline constexpr char16_t priceChange = 0xF04A;
inline constexpr char16_t print = 0xE8AD;
inline constexpr char16_t qrCode = 0xEF6B;
inline constexpr char16_t receipt = 0xE8B0;
inline constexpr char16_t receiptLong = 0xEF6E;
inline constexpr char16_t refresh = 0xE5D5;
inline constexpr char16_t remove = 0xE15B;
inline constexpr char16_t replay = 0xE042;
inline constexpr char16_t router = 0xE328;
inline constexpr char16_t schedule = 0xE8B5;
inline constexpr char16_t search = 0xE8B6;
inline constexpr char16_t sell = 0xF05B;
inline constexpr char16_t send = 0xE163;
inline constexpr char16_t settings = 0xE8B8;
inline constexpr char16_t shoppingBasket = 0xE8CB;
inline constexpr char16_t shoppingCart = 0xE8CC;
inline constexpr char16_t store = 0xE8D1;
inline constexpr char16_t storefront = 0xEA12;
inline constexpr char16_t systemUpdate = 0xE62A;
inline constexpr char16_t update = 0xE923;
inline constexpr char16_t usb = 0xE1E0;
inline constexpr char16_t verifiedUser = 0xE8E8;
inline constexpr char16_t viewList = 0xE8EF;
inline constexpr char16_t viewModule = 0xE8F0;
inline constexpr char16_t visibility = 0xE8F4;
inline constexpr char16_t visibilityOff = 0xE8F5;
inline constexpr char16_t volumeUp = 0xE050;
inline constexpr char16_t vpnKey = 0xE0DA;
inline constexpr char16_t warehouse = 0xEBB8;
inline constexpr char16_t warning = 0xE002;
inline constexpr char16_t warningAmber = 0xF083;
inline constexpr char16_t wifiOff = 0xE648;

} // namespace AppIcons

} // namespace corvanta
