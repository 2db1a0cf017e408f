#pragma once

namespace corvanta::test {

// Installs the application's theme (fonts, palette, style sheet) once for the test program, so
// that widgets measure and draw as they do in the application.
void installAppTheme();

} // namespace corvanta::test
