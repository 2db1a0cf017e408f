#include "check.h"

#include "host/win/com_apartment.h"

#include <windows.h>

#include <objbase.h>

using corvanta::win::ComApartment;

WIN_TEST(putsTheThreadInASingleThreadedApartmentWhileItLives)
{
    {
        const ComApartment apartment;
        CHECK_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    }
    // Released again: the thread may now join any apartment.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CHECK_EQ(again, S_OK);
    if (SUCCEEDED(again))
        CoUninitialize();
}

WIN_TEST(leavesAnApartmentItDidNotMakeAlone)
{
    CHECK_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        const ComApartment apartment; // fails: the thread is multi-threaded already
    }
    // Still initialised: one more initialisation only counts up.
    CHECK_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
}
