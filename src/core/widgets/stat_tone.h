/*
 * Holds the named colour sets that the figure widgets share, each four plain QRgb values fixed at
 * compile time.
 */
#pragma once

#include "core/theme/app_colors.h"

namespace corvanta {

// The colour set of a figure card.
struct StatTone
{
    QRgb surface; // card fill
    QRgb border;
    QRgb accent; // badge and meter fill
    QRgb ink;    // tag text and tinted figures

    // Only declared here, since StatTone is still incomplete inside its own body and cannot be a
    // constexpr member yet. The definitions follow below the struct; a new tone needs an entry in
    // both places.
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

// The values go in the order surface, border, accent, ink, so moving a field of the struct would
// silently recolour the tones. inline lets several source files include the header without
// clashing definitions.
inline constexpr StatTone StatTone::blue{AppColors::blue50, AppColors::primaryContainer,
                                         AppColors::blue500, AppColors::primary};
inline constexpr StatTone StatTone::rose{AppColors::rose50, AppColors::rose100, AppColors::rose500,
                                         AppColors::rose700};
inline constexpr StatTone StatTone::emerald{AppColors::emerald50, AppColors::emerald100,
                                            AppColors::emerald500, AppColors::emerald700};
inline constexpr StatTone StatTone::orange{AppColors::orange50, AppColors::orange100,
                                           AppColors::orange500, AppColors::orange700};
inline constexpr StatTone StatTone::amber{AppColors::warningSurface, AppColors::warningContainer,
                                          AppColors::amber500, AppColors::warning};
inline constexpr StatTone StatTone::sky{AppColors::sky50, AppColors::sky100, AppColors::sky500,
                                        AppColors::sky600};
inline constexpr StatTone StatTone::violet{AppColors::violet50, AppColors::violet100,
                                           AppColors::violet500, AppColors::violet600};
inline constexpr StatTone StatTone::teal{AppColors::teal50, AppColors::teal100, AppColors::teal500,
                                         AppColors::teal700};
// The neutral set: it takes the general background, outline and text colours in place of a hue's
// own steps.
inline constexpr StatTone StatTone::slate{AppColors::background, AppColors::outline,
                                          AppColors::muted, AppColors::textSoft};

} // namespace corvanta
