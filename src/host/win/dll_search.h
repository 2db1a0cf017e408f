#pragma once

namespace corvanta::win {

// Takes the current directory out of the search for libraries loaded by name, so that a library
// planted next to a document the program was opened with is never loaded.
void removeCurrentDirectoryFromDllSearch();

} // namespace corvanta::win
