#include "domain/cents.h"

#include <charconv>
#include <cmath>

namespace corvanta {

namespace {

// A double lies exactly on a half cent only when it is an odd number of eighths.
bool isExactHalfCent(double amount)
{
    const double eighths = amount * 8;
    return eighths == std::trunc(eighths) && std::fmod(eighths, 2) != 0;
}

} // namespace

double roundCentsAsWritten(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    if (isExactHalfCent(amount))
        return std::round(amount * 100) / 100 + 0.0;
    // The library writes the correctly rounded digits of the exact binary value.
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed, 2);
    double rounded = 0;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded + 0.0;
}

} // namespace corvanta
