#include "check.h"

#include "core/printing/bluetooth_win32.h"

#include <atomic>

using namespace corvanta::win32bt;

// Wine has no Bluetooth radio: the calls must answer "nothing there" rather than fail or hang.
WIN_TEST(withoutARadioListsNothingAndSendsFailCleanly)
{
    CHECK(!radioPresent());
    CHECK(pairedDevices().empty());
    const std::atomic<bool> cancelled = false;
    for (const bool probe : {true, false}) {
        ScopedCase name(probe ? "probe" : "write");
        const std::vector<unsigned char> bytes =
            probe ? std::vector<unsigned char>() : std::vector<unsigned char>{0x1B, 0x40};
        const std::optional<SendError> error = send(0x001122AABBCCull, bytes, cancelled);
        CHECK(error.has_value());
        if (error) {
            CHECK(error->code == "unavailable" || error->code == "connect_failed");
            CHECK(error->message.find(" failed (") != std::string::npos);
        }
    }
}
