#pragma once

#include "app/startup_environment.h"

class QWidget;

namespace corvanta {

// The program's start: installs the error hooks and the theme, creates the run's objects and
// builds the root of the screen tree. When any step fails the failure is reported and the root is
// the plain error view alone. The caller owns the root.
QWidget *bootstrap(StartupEnvironment environment);

} // namespace corvanta
