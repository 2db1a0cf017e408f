/*
 * Lists known Bluetooth devices, tells whether a radio is present and sends bytes to a device over
 * an RFCOMM socket. The listing and the radio check get their Bluetooth functions by name at run
 * time and answer empty or false when one is missing. A send starts Windows sockets, connects
 * without blocking so that the wait can watch the cancel flag, then switches the socket to
 * blocking and writes in chunks. Errors come back as values, and an empty optional means success.
 */
#include "core/printing/bluetooth_win32.h"

#ifdef _WIN32

// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <ws2bth.h>
#include <bluetoothapis.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <thread>

namespace corvanta::win32bt {

namespace {

// 00001101-0000-1000-8000-00805F9B34FB
constexpr GUID kSerialPortService = {
    0x00001101, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};
constexpr DWORD kMaxServices = 32;
constexpr long kWaitSliceMs = 200;
constexpr auto kSettlePause = std::chrono::milliseconds(300);

// A function of a system library, looked up when first used; null when it is missing.
template <typename Function>
Function systemFunction(const wchar_t *library, const char *name)
{
    // A library that is already loaded is reused; otherwise it is loaded from the system directory
    // alone. It is not freed here, so the returned pointer stays usable after this call.
    HMODULE module = GetModuleHandleW(library);
    if (!module)
        module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module
               ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)))
               : nullptr;
}

using FindFirstDevice = HBLUETOOTH_DEVICE_FIND(WINAPI *)(const BLUETOOTH_DEVICE_SEARCH_PARAMS *,
                                                         BLUETOOTH_DEVICE_INFO *);
using FindNextDevice = BOOL(WINAPI *)(HBLUETOOTH_DEVICE_FIND, BLUETOOTH_DEVICE_INFO *);
using FindDeviceClose = BOOL(WINAPI *)(HBLUETOOTH_DEVICE_FIND);
using EnumerateServices = DWORD(WINAPI *)(HANDLE, const BLUETOOTH_DEVICE_INFO *, DWORD *, GUID *);
using FindFirstRadio = HBLUETOOTH_RADIO_FIND(WINAPI *)(const BLUETOOTH_FIND_RADIO_PARAMS *,
                                                       HANDLE *);
using FindRadioClose = BOOL(WINAPI *)(HBLUETOOTH_RADIO_FIND);

constexpr const wchar_t *kBluetoothApis = L"bluetoothapis.dll";

bool hasSerialPort(const BLUETOOTH_DEVICE_INFO &info)
{
    const auto enumerate =
        systemFunction<EnumerateServices>(kBluetoothApis, "BluetoothEnumerateInstalledServices");
    if (!enumerate)
        return false;
    // The count goes in as the room in the array and comes back as the number of services.
    GUID services[kMaxServices] = {};
    DWORD count = kMaxServices;
    const DWORD result = enumerate(nullptr, &info, &count, services);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
        return false;
    // A device with more services than the array holds gives ERROR_MORE_DATA, and the count may
    // then exceed the array. With a count of 40, the 32 entries present are searched and the read
    // stays in bounds.
    const DWORD seen = std::min(count, kMaxServices);
    return std::any_of(services, services + seen, [](const GUID &service) {
        return IsEqualGUID(service, kSerialPortService);
    });
}

std::string failure(const char *what, long number)
{
    return std::string(what) + " failed (" + std::to_string(number) + ")";
}

// Windows sockets for the length of one send.
class SocketSession
{
public:
    SocketSession()
    {
        WSADATA data = {};
        _started = WSAStartup(MAKEWORD(2, 2), &data);
    }
    // The socket has to be closed before WSACleanup, which ends the use of sockets. WSACleanup
    // pairs with a successful WSAStartup, so it is skipped when the start failed.
    ~SocketSession()
    {
        if (_socket != INVALID_SOCKET)
            closesocket(_socket);
        if (_started == 0)
            WSACleanup();
    }
    // A copy would close the same socket and call WSACleanup a second time.
    SocketSession(const SocketSession &) = delete;
    SocketSession &operator=(const SocketSession &) = delete;

    int started() const { return _started; }
    // Handed out by reference so that send() stores its handle in the session; every return after
    // that closes it through the destructor.
    SOCKET &socket() { return _socket; }

private:
    int _started = -1;
    SOCKET _socket = INVALID_SOCKET;
};

// Waits for a non-blocking connect in short slices so that a cancel ends the wait soon.
std::optional<SendError> awaitConnection(SOCKET socket, const std::atomic<bool> &cancelled)
{
    for (;;) {
        // Checked before each slice, so a cancel during the wait is noticed after about 200 ms at
        // most. It is reported as a timeout.
        if (cancelled)
            return SendError{"connect_failed", "timed out"};
        // select() overwrites both sets with its result, so they are filled anew in each round.
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(socket, &writable);
        FD_SET(socket, &failed);
        // The second field is in microseconds: 200 ms × 1000 = 200000, which stays below one
        // second.
        timeval slice{0, kWaitSliceMs * 1000};
        const int ready = select(0, nullptr, &writable, &failed, &slice);
        if (ready == SOCKET_ERROR)
            return SendError{"connect_failed", failure("connect", WSAGetLastError())};
        if (ready == 0)
            continue;
        // Windows reports a failed connect in the third set and a successful one in the writable
        // set. The reason is read from the socket through SO_ERROR, as select() itself succeeded.
        if (FD_ISSET(socket, &failed)) {
            int error = 0;
            int length = sizeof error;
            getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &length);
            return SendError{"connect_failed", failure("connect", error)};
        }
        // Neither an error, a timeout nor a failed connect: the socket is writable, which means
        // connected.
        return std::nullopt;
    }
}

std::optional<SendError> writeAll(SOCKET socket, const std::vector<unsigned char> &bytes,
                                  const std::atomic<bool> &cancelled)
{
    // The socket is still non-blocking from the connect. Left so, send() would fail with
    // WSAEWOULDBLOCK whenever the buffer is full instead of waiting for room.
    u_long blocking = 0;
    ioctlsocket(socket, FIONBIO, &blocking);
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        if (cancelled)
            return SendError{"write_failed", "cancelled"};
        // At most 1 MiB per call, which keeps the length within an int and lets the cancel flag be
        // read between chunks. A job of 2.5 MiB goes out as 1 MiB, 1 MiB and 0.5 MiB when each
        // call takes its whole chunk.
        const int chunk = int(std::min<std::size_t>(bytes.size() - offset, 1 << 20));
        const int written =
            ::send(socket, reinterpret_cast<const char *>(bytes.data() + offset), chunk, 0);
        // Zero counts as a failure too; otherwise the offset would stand still and the loop would
        // not end.
        if (written < 1)
            return SendError{"write_failed", failure("send", WSAGetLastError())};
        // Advances by what was taken, which may be less than the chunk; the rest goes with the
        // next round.
        offset += std::size_t(written);
    }
    // Printers drop the end of a job whose connection closes at once.
    std::this_thread::sleep_for(kSettlePause);
    return std::nullopt;
}

} // namespace

std::vector<PairedDevice> pairedDevices()
{
    const auto findFirst =
        systemFunction<FindFirstDevice>(kBluetoothApis, "BluetoothFindFirstDevice");
    const auto findNext = systemFunction<FindNextDevice>(kBluetoothApis, "BluetoothFindNextDevice");
    const auto findClose =
        systemFunction<FindDeviceClose>(kBluetoothApis, "BluetoothFindDeviceClose");
    std::vector<PairedDevice> devices;
    if (!findFirst || !findNext || !findClose)
        return devices;
    // The inquiry flag stays zero, so devices Windows already knows are returned without a scan of
    // the surroundings. Windows checks dwSize, which must be set before the call.
    BLUETOOTH_DEVICE_SEARCH_PARAMS search = {};
    search.dwSize = sizeof search;
    search.fReturnAuthenticated = TRUE;
    search.fReturnRemembered = TRUE;
    BLUETOOTH_DEVICE_INFO info = {};
    info.dwSize = sizeof info;
    const HBLUETOOTH_DEVICE_FIND find = findFirst(&search, &info);
    if (!find)
        return devices;
    do {
        // A Bluetooth address has 48 bits; the mask drops the upper 16 of the field so that equal
        // devices compare equal below.
        PairedDevice device{info.szName, info.Address.ullLong & 0xFFFFFFFFFFFFull,
                            std::uint32_t(info.ulClassofDevice), hasSerialPort(info)};
        // A device found again replaces what was found but keeps its place.
        const auto same = std::find_if(devices.begin(), devices.end(), [&](const PairedDevice &d) {
            return d.address == device.address;
        });
        if (same != devices.end())
            *same = std::move(device);
        else
            devices.push_back(std::move(device));
        // Cleared so that nothing of the previous device remains, which also wipes dwSize and
        // makes it necessary to set it again.
        info = {};
        info.dwSize = sizeof info;
    } while (findNext(find, &info));
    findClose(find);
    return devices;
}

bool radioPresent()
{
    const auto findFirst =
        systemFunction<FindFirstRadio>(kBluetoothApis, "BluetoothFindFirstRadio");
    const auto findClose =
        systemFunction<FindRadioClose>(kBluetoothApis, "BluetoothFindRadioClose");
    if (!findFirst || !findClose)
        return false;
    BLUETOOTH_FIND_RADIO_PARAMS search = {};
    search.dwSize = sizeof search;
    HANDLE radio = nullptr;
    const HBLUETOOTH_RADIO_FIND find = findFirst(&search, &radio);
    if (!find)
        return false;
    // The search opens a handle to the radio that the caller owns, apart from the search handle;
    // both must be closed.
    CloseHandle(radio);
    findClose(find);
    return true;
}

std::optional<SendError> send(std::uint64_t address, const std::vector<unsigned char> &bytes,
                              const std::atomic<bool> &cancelled)
{
    SocketSession session;
    if (session.started() != 0)
        return SendError{"unavailable", failure("WSAStartup", session.started())};
    SOCKET &socket = session.socket();
    socket = ::socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    if (socket == INVALID_SOCKET)
        return SendError{"unavailable", failure("socket", WSAGetLastError())};
    u_long nonBlocking = 1;
    ioctlsocket(socket, FIONBIO, &nonBlocking);
    SOCKADDR_BTH target = {};
    target.addressFamily = AF_BTH;
    target.btAddr = address;
    target.serviceClassId = kSerialPortService;
    // Port 0 together with the service class makes Windows look up the device's channel for that
    // service.
    target.port = 0;
    if (connect(socket, reinterpret_cast<const sockaddr *>(&target), sizeof target) != 0) {
        const int error = WSAGetLastError();
        // WSAEWOULDBLOCK is the normal answer of a non-blocking connect that is still under way;
        // other errors are final.
        if (error != WSAEWOULDBLOCK)
            return SendError{"connect_failed", failure("connect", error)};
        if (std::optional<SendError> late = awaitConnection(socket, cancelled))
            return late;
    }
    // With nothing to write, reaching the device is the whole result; the session closes the
    // connection on return.
    if (bytes.empty())
        return std::nullopt;
    return writeAll(socket, bytes, cancelled);
}

} // namespace corvanta::win32bt

#endif
