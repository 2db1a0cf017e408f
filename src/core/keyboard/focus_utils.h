#pragma once

namespace corvanta {

// The keyboard focus is in a field that takes typed text.
bool isTextInputFocused();

} // namespace corvanta
