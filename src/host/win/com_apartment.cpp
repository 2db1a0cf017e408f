/*
 * Balances a successful CoInitializeEx with one CoUninitialize; S_FALSE, for an apartment already
 * entered, counts as success too.
 */
#include "host/win/com_apartment.h"

#include <windows.h>

#include <objbase.h>

namespace corvanta::win {

ComApartment::ComApartment()
    : _initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{}

ComApartment::~ComApartment()
{
    if (_initialised)
        CoUninitialize();
}

} // namespace corvanta::win
