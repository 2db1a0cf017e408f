#pragma once

#include <QtCore/qglobal.h>

class QWidget;

// The one entry the host program resolves in the application library. It receives the process
// arguments without the program name, as UTF-8, and returns the root view (owned by the caller),
// or nullptr when the application cannot start.
extern "C" Q_DECL_EXPORT QWidget *corvanta_create_root(int argc, const char *const *argv);

namespace corvanta {
inline constexpr const char *kCreateRootSymbol = "corvanta_create_root";
using CreateRootFunction = QWidget *(*)(int argc, const char *const *argv);
} // namespace corvanta
