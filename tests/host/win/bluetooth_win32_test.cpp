#include "check.h"

#include "core/printing/bluetooth_win32.h"

#include <atomic>

using namespace corvanta::win32bt;

// Wine has no Bluetooth sockets: a send must fail with its code rather than succeed or hang.
// (Wine's Bluetooth search functions are stubs that abort, so the listing is not run here.)
WIN_TEST(withoutBluetoothSocketsSendsFailCleanly)
{
    const std::atomic<bool> cancelled = false;
    for (const bool probe : {true, false}) {
        corvanta::wintest::ScopedCase name(probe ? "probe" : "write");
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
