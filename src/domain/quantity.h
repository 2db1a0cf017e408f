#pragma once

namespace corvanta {

// Quantities are decimals kept to 3 places, halves rounded away from zero.
double roundQuantity(double quantity);

} // namespace corvanta
