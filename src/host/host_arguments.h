#pragma once

#include <string>
#include <vector>

namespace corvanta {

// The program's command-line arguments without the program name, as UTF-8. Needs the
// application object.
std::vector<std::string> hostArguments();

} // namespace corvanta
