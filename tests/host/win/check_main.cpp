/*
 * Runs the registered tests one after another and returns 0 only if none failed. Main clears the
 * failure count before each body and reads it afterwards, so a test with three failed checks
 * counts as one failed test.
 */
#include "check.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace corvanta::wintest {

namespace {

struct Test
{
    const char *name;
    TestBody body;
};

// Built on first use, so registrations from other source files can add to it whatever order static
// objects are initialised in.
std::vector<Test> &tests()
{
    static std::vector<Test> all;
    return all;
}

int failuresInTest = 0;
std::string currentCase;

} // namespace

Registration::Registration(const char *name, TestBody body)
{
    tests().push_back({name, body});
}

void reportFailure(const char *file, int line, const std::string &what)
{
    ++failuresInTest;
    std::fprintf(stderr, "%s:%d: %s%s%s\n", file, line, currentCase.c_str(),
                 currentCase.empty() ? "" : ": ", what.c_str());
}

ScopedCase::ScopedCase(std::string name)
    : _previous(std::exchange(currentCase, std::move(name)))
{}

// Also runs while an exception unwinds, so main reports the exception without the case name.
ScopedCase::~ScopedCase()
{
    currentCase = std::move(_previous);
}

} // namespace corvanta::wintest

int main()
{
    using namespace corvanta::wintest;
    int passed = 0;
    int failed = 0;
    for (const Test &test : tests()) {
        failuresInTest = 0;
        try {
            test.body();
        } catch (const std::exception &error) {
            reportFailure(__FILE__, __LINE__, std::string("exception: ") + error.what());
        }
        if (failuresInTest == 0) {
            ++passed;
        } else {
            ++failed;
            std::fprintf(stderr, "FAILED %s\n", test.name);
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
