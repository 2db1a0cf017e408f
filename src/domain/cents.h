#pragma once

namespace corvanta {

// An amount rounded to whole cents as its two-decimal text reads: from the exact binary value,
// so 1.005 (just below the half) gives 1.0, while an exact half cent such as 0.125 rounds away
// from zero. Either zero comes back as 0.
double roundCentsAsWritten(double amount);

} // namespace corvanta
