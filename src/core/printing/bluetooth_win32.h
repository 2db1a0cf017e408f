#pragma once

// The Windows Bluetooth calls behind the printing layer, in plain C++ without the toolkit so that
// they cross-build on their own. Every function blocks: callers run them on a worker thread.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvanta::win32bt {

struct PairedDevice
{
    std::wstring name;
    std::uint64_t address = 0;
    std::uint32_t classOfDevice = 0;
    bool serialPort = false;
};

struct SendError
{
    std::string code; // "unavailable", "connect_failed" or "write_failed"
    std::string message;
};

// Paired and remembered devices in the order first found, each address once; empty without a
// radio or when the search cannot start.
std::vector<PairedDevice> pairedDevices();

// A Bluetooth radio is present.
bool radioPresent();

// Connects to the device's Serial Port Profile service and writes the bytes (none: only connects).
// Stops, closing its socket, as soon as `cancelled` is set: a connection that comes late prints
// nothing.
std::optional<SendError> send(std::uint64_t address, const std::vector<unsigned char> &bytes,
                              const std::atomic<bool> &cancelled);

} // namespace corvanta::win32bt
