#pragma once

#include <QString>

namespace corvanta {

// The GS1 check digit of the digits given (a code without its check digit), for any length;
// -1 when the text, trimmed, is not one or more ASCII digits.
int gtinCheckDigit(const QString &digits);

// An 8, 12, 13 or 14 digit code (surrounding white space allowed) with a correct check digit.
bool isValidGtin(const QString &code);

// Whether a scanned code may be linked to a product: digit codes must be valid GTINs, other codes
// need at least 6 characters.
bool isLinkableBarcode(const QString &code);

} // namespace corvanta
