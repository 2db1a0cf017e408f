#pragma once

namespace corvanta::win {

enum class ConsoleChoice {
    ParentConsole, // started from a console: write to it
    NewConsole,    // no console to join, but a debugger is watching: give it one
    NoConsole,
};

ConsoleChoice chooseConsole(bool attachedToParent, bool debuggerPresent);

// Joins the console of the process that started this one or, under a debugger, opens a new one,
// and points standard output and error at it. A GUI program has no console of its own.
void attachConsole();

} // namespace corvanta::win
