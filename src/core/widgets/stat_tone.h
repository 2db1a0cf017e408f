#pragma once

#include <QColor>

namespace corvanta {

// The colour set of a figure card.
struct StatTone
{
    QRgb surface; // card fill
    QRgb border;
    QRgb accent; // badge and meter fill
    QRgb ink;    // tag text and tinted figures

    static const StatTone blue;
    static const StatTone rose;
    static const StatTone emerald;
    static const StatTone orange;
    static const StatTone amber;
    static const StatTone sky;
    static const StatTone violet;
    static const StatTone teal;
    static const StatTone slate;
};

inline constexpr StatTone StatTone::blue{0xFFEFF6FF, 0xFFDBEAFE, 0xFF3B82F6, 0xFF2563EB};
inline constexpr StatTone StatTone::rose{0xFFFFF1F2, 0xFFFFE4E6, 0xFFF43F5E, 0xFFBE123C};
inline constexpr StatTone StatTone::emerald{0xFFECFDF5, 0xFFD1FAE5, 0xFF10B981, 0xFF047857};
inline constexpr StatTone StatTone::orange{0xFFFFF7ED, 0xFFFFEDD5, 0xFFF97316, 0xFFC2410C};
inline constexpr StatTone StatTone::amber{0xFFFFFBEB, 0xFFFEF3C7, 0xFFF59E0B, 0xFFB45309};
inline constexpr StatTone StatTone::sky{0xFFF0F9FF, 0xFFE0F2FE, 0xFF0EA5E9, 0xFF0284C7};
inline constexpr StatTone StatTone::violet{0xFFF5F3FF, 0xFFEDE9FE, 0xFF8B5CF6, 0xFF7C3AED};
inline constexpr StatTone StatTone::teal{0xFFF0FDFA, 0xFFCCFBF1, 0xFF14B8A6, 0xFF0F766E};
inline constexpr StatTone StatTone::slate{0xFFF8FAFC, 0xFFE2E8F0, 0xFF64748B, 0xFF334155};

} // namespace corvanta
