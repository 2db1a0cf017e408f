/*
 * Lets a source file declare tests that add themselves to the runner's list before main starts.
 * WIN_TEST creates a static Registration for its function, and the check macros pass failures to
 * reportFailure, which puts the name of the current ScopedCase in front.
 */
#pragma once
// A small test runner for the tests that run under wine: CHECK and CHECK_EQ record a failure and
// let the test go on; the runner prints every failure and "N passed, M failed".

#include <sstream>
#include <string>

namespace corvanta::wintest {

using TestBody = void (*)();

struct Registration
{
    // The list keeps the name as a pointer, so it must last for the whole run; WIN_TEST passes a
    // string literal.
    Registration(const char *name, TestBody body);
};

void reportFailure(const char *file, int line, const std::string &what);

// Names the case of a table in the failures reported while it lives.
class ScopedCase
{
public:
    explicit ScopedCase(std::string name);
    ~ScopedCase();

    ScopedCase(const ScopedCase &) = delete;
    ScopedCase &operator=(const ScopedCase &) = delete;

private:
    // The name that was current before, put back at the end so that cases can nest.
    std::string _previous;
};

template <typename Value>
std::string describe(const Value &value)
{
    // Chosen at compile time: a type without an output operator can still be compared by CHECK_EQ,
    // and is shown as "(value)".
    if constexpr (requires(std::ostream & out) { out << value; }) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return "(value)";
    }
}

} // namespace corvanta::wintest

// The function is declared first so that the registration can take its address; the last line
// opens the definition, whose body follows the macro.
#define WIN_TEST(name)                                                                             \
    static void name();                                                                            \
    static const ::corvanta::wintest::Registration name##Registration(#name, name);                \
    static void name()

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::corvanta::wintest::reportFailure(__FILE__, __LINE__, #condition);                    \
    } while (false)

// Binds each argument to a reference so that it is evaluated once. With CoInitializeEx as an
// argument, a second evaluation for the message would initialise the thread again.
#define CHECK_EQ(actual, expected)                                                                 \
    do {                                                                                           \
        const auto &checkActual = (actual);                                                        \
        const auto &checkExpected = (expected);                                                    \
        if (!(checkActual == checkExpected))                                                       \
            ::corvanta::wintest::reportFailure(__FILE__, __LINE__,                                 \
                                               std::string(#actual " == " #expected ": ") +        \
                                                   ::corvanta::wintest::describe(checkActual) +    \
                                                   " vs " +                                        \
                                                   ::corvanta::wintest::describe(checkExpected));  \
    } while (false)
