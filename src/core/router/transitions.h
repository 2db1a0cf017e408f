#pragma once

#include "core/router/route_match.h"

namespace corvanta {

// The page of a route inside a shell: the content inside a ScrollMemory keyed by the location,
// which puts the remembered offset back when the user arrives by a back move. Motion is off, so
// pages switch at once and no transition is built.
PageFactory shellPage(PageFactory content);

} // namespace corvanta
