#pragma once

namespace corvanta {

// The system's text size setting, bounded so that the layouts still fit: texts grow to at most
// 1.3 times their size; smaller settings pass through.
namespace AppTextScaling {

inline constexpr double kMaxScale = 1.3;

double clamp(double systemScale);

// The factor the user asked the system to enlarge text by (1 when the platform has no such
// setting).
double systemScale();

} // namespace AppTextScaling

} // namespace corvanta
