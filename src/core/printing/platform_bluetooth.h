#pragma once

#include <memory>

namespace corvanta {

class BluetoothPrinting;
class UrlLauncher;

// This platform's Bluetooth printing; where the program has no Bluetooth layer of its own it
// reports itself unavailable.
std::unique_ptr<BluetoothPrinting> makePlatformBluetoothPrinting(UrlLauncher *urlLauncher);

} // namespace corvanta
