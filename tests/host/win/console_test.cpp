/*
 * Checks the choice of console: one to join wins even with a debugger present, and a debugger
 * alone gets a new one.
 */
#include "check.h"

#include "host/win/console.h"

using corvanta::win::chooseConsole;
using corvanta::win::ConsoleChoice;

WIN_TEST(choosesAConsoleOnlyWhenThereIsOneToJoinOrADebugger)
{
    CHECK(chooseConsole(true, false) == ConsoleChoice::ParentConsole);
    CHECK(chooseConsole(true, true) == ConsoleChoice::ParentConsole);
    CHECK(chooseConsole(false, true) == ConsoleChoice::NewConsole);
    CHECK(chooseConsole(false, false) == ConsoleChoice::NoConsole);
}
