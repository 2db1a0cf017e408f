/*
 * Reduces each report to one code with pick, then lets accept drop it if it comes too soon after
 * the last accepted one.
 */
#include "core/widgets/scanner/detection_filter.h"

#include "core/platform/clock.h"

namespace corvanta {

namespace {

bool isProductCode(BarcodeFormat format)
{
    return format == BarcodeFormat::ean13 || format == BarcodeFormat::ean8 ||
           format == BarcodeFormat::upcA || format == BarcodeFormat::upcE;
}

} // namespace

DetectionFilter::DetectionFilter(const Clock &clock)
    : _clock(clock)
{}

std::optional<QString> DetectionFilter::pick(const QList<SeenBarcode> &report)
{
    std::optional<QString> first;
    for (const SeenBarcode &barcode : report) {
        if (!barcode.rawValue || barcode.rawValue->isEmpty())
            continue;
        if (isProductCode(barcode.format))
            return barcode.rawValue;
        if (!first)
            first = barcode.rawValue;
    }
    return first;
}

std::optional<QString> DetectionFilter::accept(const QList<SeenBarcode> &report)
{
    if (_paused)
        return std::nullopt;
    const std::optional<QString> code = pick(report);
    if (!code)
        return std::nullopt;
    const Instant now = _clock.now();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - _lastDetectedAt);
    // After A at 0 ms, A is dropped at 1500 and passes at 2000, while B passes from 400. Only the
    // last code is remembered, so once B passed at 400, A may follow at 800.
    if ((code == _lastDetectedCode && elapsed < kSameCodeGap) || elapsed < kAnyCodeGap)
        return std::nullopt;
    _lastDetectedAt = now;
    _lastDetectedCode = code;
    return code;
}

void DetectionFilter::setPaused(bool paused)
{
    // Only the step from paused to running restarts the gaps; sending false again leaves them as
    // they are.
    if (_paused && !paused)
        _lastDetectedAt = _clock.now();
    _paused = paused;
}

} // namespace corvanta
