/*
 * Changes a process-wide setting, so it affects only library loads that come after it.
 */
#include "host/win/dll_search.h"

#include <windows.h>

namespace corvanta::win {

void removeCurrentDirectoryFromDllSearch()
{
    SetDllDirectoryW(L"");
}

} // namespace corvanta::win
