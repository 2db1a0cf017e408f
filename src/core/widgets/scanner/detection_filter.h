#pragma once

#include "core/platform/camera/barcode_reading.h"
#include "domain/instant.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace corvanta {

class Clock;

// Turns the camera's detection reports into accepted codes: one code per report, product codes
// (EAN and UPC) before the others, and no repeats. A code kept in view is accepted again only
// after kSameCodeGap, and nothing is accepted within kAnyCodeGap of the last accepted code.
class DetectionFilter
{
public:
    static constexpr std::chrono::milliseconds kSameCodeGap{2000};
    static constexpr std::chrono::milliseconds kAnyCodeGap{400};

    explicit DetectionFilter(const Clock &clock);

    // The code of the report to hand on, or none when the report is ignored or the code dropped.
    // A dropped code changes nothing.
    std::optional<QString> accept(const QList<SeenBarcode> &report);

    bool paused() const { return _paused; }
    // While paused every report is ignored. Unpausing counts as an accepted moment, so nothing
    // is accepted right after it and the code from before the pause not for kSameCodeGap.
    void setPaused(bool paused);

    // The code a report offers before the repeat checks: the first product code, else the first
    // code of another format; codes without a value do not count.
    static std::optional<QString> pick(const QList<SeenBarcode> &report);

private:
    const Clock &_clock;
    bool _paused = false;
    // The first code is never held back.
    Instant _lastDetectedAt{};
    std::optional<QString> _lastDetectedCode;
};

} // namespace corvanta
