#pragma once

namespace corvanta {

// An amount rounded to whole cents the way every stored and sent amount is: times 100, rounded to
// the nearest whole number with halves away from zero, divided by 100. The multiplication happens
// in floating point, so a value whose binary form lies just below a half cent rounds down
// (1.005 gives 1.0).
double toMoney(double value);

} // namespace corvanta
