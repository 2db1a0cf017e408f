#pragma once

namespace corvanta {

// Where the checkout reports each completed sale, for a request to review the program later.
namespace ReviewService {

// Nothing asks for reviews yet.
inline void recordSale() {}

} // namespace ReviewService

} // namespace corvanta
