#pragma once

#include <QString>

#include <optional>

class QKeyEvent;

namespace corvanta {

// The key texts of the numpad sheets besides the digits and ".".
namespace NumpadKeys {
inline const QString point = QStringLiteral(".");
inline const QString back = QStringLiteral("BACK");
inline const QString clear = QStringLiteral("CLEAR");
} // namespace NumpadKeys

// The largest amount that the amount pads accept.
inline constexpr double kMaxNumpadAmount = 9999999;

// What a physical key does on a numpad sheet.
struct NumpadKeyCommand
{
    enum class Kind { entry, confirm, close };
    Kind kind;
    // The numpad key it sends, for `entry`.
    QString key;
};

// A digit or "." sends itself, Backspace and Delete send "BACK", Enter confirms and Escape
// closes; nothing for a key-up or any other key. A held key repeats.
std::optional<NumpadKeyCommand> numpadKeyCommand(const QKeyEvent &event);

// The typed text of an amount pad after one numpad key: a leading "0" gives way to the next
// digit and a second "." is ignored. Neither length nor decimals are limited.
QString applyPlainEntry(const QString &typed, const QString &key);

// The amount that a pad's typed text stands for; 0 while it is no number ("" or ".").
double typedAmount(const QString &typed);

// Above 0 and at most kMaxNumpadAmount.
bool isAcceptableAmount(double amount);

} // namespace corvanta
