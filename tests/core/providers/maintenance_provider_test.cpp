/*
 * Checks how MaintenanceProvider enters and leaves maintenance. A report makes it active and
 * starts polling; a check asks the backend, called by the test or by the provider's own timer. A
 * clear "false" or a 404 ends maintenance, while a dropped connection, a server error or an
 * unreadable answer leaves the state as it was. Polling stops together with maintenance.
 */
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/providers/maintenance_provider.h"

#include "support/backend_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;
using fake::FakeResponse;
using fake::Fault;

namespace {

// BackendFixture is a base class, so its client is built before _maintenance, which is constructed
// from it.
class MaintenanceTest : public ::testing::Test, public BackendFixture
{
protected:
    int checks() const { return hits("GET", "/maintenance"); }

    // Checks run only when a test asks, unless it polls with its own provider.
    MaintenanceProvider _maintenance{client, 1h};
};

TEST_F(MaintenanceTest, RepeatedReportsNotifyOnlyOnChangeAndStartOnePoll)
{
    QSignalSpy changes(&_maintenance, &MaintenanceProvider::changed);
    _maintenance.report("Back at 5", true);
    _maintenance.report("Back at 5", true);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(_maintenance.isActive());
    EXPECT_TRUE(_maintenance.isPolling());

    _maintenance.report("Back at 6", true);
    // The custom flag alone counts as a change. One signal from the first two reports and one from
    // each of these make 3.
    _maintenance.report("Back at 6", false);
    EXPECT_EQ(changes.size(), 3);

    const Translator translator;
    // A text that is not custom is not shown; the translated standard message takes its place.
    EXPECT_EQ(_maintenance.message(translator), translator.tr("maintenance.message"));
    _maintenance.report("  Back at 7 ", true);
    EXPECT_EQ(_maintenance.message(translator), QString("Back at 7"));
}

TEST_F(MaintenanceTest, ACheckEndsMaintenanceOnlyWhenTheBackendSaysSo)
{
    // No answer stands for a dropped connection. A custom flag sent as the text "true" reads as
    // false, and a message that is no text keeps both the earlier message and its flag.
    const struct
    {
        const char *name;
        std::optional<FakeResponse> answer;
        bool active;
        QString message;
        bool custom;
    } cases[] = {
        {"over", FakeResponse::json(R"({"maintenance":false})"), false, "", false},
        // The copy of the answer above that the client keeps says nothing about now.
        {"connection dropped", std::nullopt, true, "Back at 5", true},
        {"no such check", FakeResponse::error(404, "NOT_FOUND", "no"), false, "", false},
        {"still on with a new text",
         FakeResponse::json(R"({"maintenance":true,"message":"Back at 6","custom":"true"})"), true,
         "Back at 6", false},
        {"still on without a text", FakeResponse::json(R"({"maintenance":true,"message":5})"), true,
         "Back at 5", true},
        {"not an object", FakeResponse::json(R"([false])"), true, "Back at 5", true},
        {"server error", FakeResponse::error(500, "INTERNAL", "down"), true, "Back at 5", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearFaults();
        if (c.answer)
            backend.fault("GET", "/maintenance", Fault::answer(*c.answer));
        else
            backend.fault("GET", "/maintenance", Fault::dropped());
        // Some cases end maintenance, so it is reported again before each check.
        _maintenance.report("Back at 5", true);
        QSignalSpy changes(&_maintenance, &MaintenanceProvider::changed);

        await(_maintenance.check());
        EXPECT_FALSE(_maintenance.isChecking());
        EXPECT_EQ(_maintenance.isActive(), c.active);
        EXPECT_EQ(_maintenance.isPolling(), c.active);
        EXPECT_EQ(_maintenance.isCustom(), c.custom);
        EXPECT_EQ(_maintenance.message(Translator()),
                  c.active ? resolveMaintenanceMessage(Translator(), c.custom, c.message)
                           : resolveMaintenanceMessage(Translator(), false, ""));
        // A lower bound, because a case that also changes the state may send more signals.
        EXPECT_GE(changes.size(), 2); // checking on, checking off
    }
}

TEST_F(MaintenanceTest, PollsUntilTheBackendIsBackWithoutOverlappingChecks)
{
    MaintenanceProvider polling(client, 50ms);
    backend.on("GET", "/maintenance", FakeResponse::json(R"({"maintenance":false})"));
    // The first check is told that maintenance goes on. The fault is then used up and the second
    // check gets the "false" set above, which makes the 2 checks counted below.
    backend.fault(
        "GET", "/maintenance",
        Fault::answer(FakeResponse::json(R"({"maintenance":true,"message":"x"})")).once());
    polling.report("x", false);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !polling.isActive(); }, 3000));
    EXPECT_EQ(checks(), 2);
    EXPECT_FALSE(polling.isPolling());
    // A poll still due would have started a check by then.
    waitOutTimersOf(50ms);
    EXPECT_FALSE(polling.isChecking());
    EXPECT_EQ(checks(), 2);

    // A slow answer is not overtaken by the next tick.
    backend.fault("GET", "/maintenance", Fault::delayed(300ms));
    polling.report("x", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !polling.isActive(); }, 3000));
    // The 300 ms answer spans several 50 ms ticks, yet the count rises by just one, from 2 to 3.
    EXPECT_EQ(checks(), 3);
}

} // namespace
