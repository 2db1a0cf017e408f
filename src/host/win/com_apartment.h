#pragma once

namespace corvanta::win {

// Keeps the calling thread in a single-threaded COM apartment while the object lives: the UI
// thread's apartment, which the shell's dialogs and the platform plug-ins expect.
class ComApartment
{
public:
    ComApartment();
    ~ComApartment();

    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    // A failed initialisation (the thread already has another apartment) must not be undone.
    bool _initialised = false;
};

} // namespace corvanta::win
