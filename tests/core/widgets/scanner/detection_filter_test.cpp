/*
 * Checks which barcode of a camera report is picked, when a picked code is accepted, and where the
 * aiming window lies. run() plays timed steps into one DetectionFilter with a clock it sets
 * itself, so limits are tested to the millisecond without waiting. State builds up from step to
 * step: a result depends on the last accepted code, its time and the last unpausing.
 */
#include "core/widgets/scanner/camera_preview.h"
#include "core/widgets/scanner/detection_filter.h"

#include "support/manual_clock.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

const SeenBarcode kEan{BarcodeFormat::ean13, QStringLiteral("8901234567890")};
const SeenBarcode kOtherEan{BarcodeFormat::ean13, QStringLiteral("4006381333931")};
const SeenBarcode kCode128{BarcodeFormat::code128, QStringLiteral("TEA-0001")};

TEST(DetectionFilter, PicksOneCodeOfAReportProductCodesFirst)
{
    // A product code wins wherever it stands in the report. An empty or absent value counts as no
    // code, so another one gets its turn.
    const struct
    {
        const char *name;
        QList<SeenBarcode> report;
        std::optional<QString> picked;
    } cases[] = {
        {"nothing", {}, std::nullopt},
        {"a Code 128 before an EAN-13", {kCode128, kEan}, kEan.rawValue},
        {"a UPC-E after a Code 39",
         {{BarcodeFormat::code39, QStringLiteral("A1")},
          {BarcodeFormat::upcE, QStringLiteral("01234565")}},
         QStringLiteral("01234565")},
        {"only a Code 93", {{BarcodeFormat::code93, QStringLiteral("X9")}}, QStringLiteral("X9")},
        {"an EAN-13 without a value", {{BarcodeFormat::ean13, QString()}}, std::nullopt},
        {"an EAN-13 with no value at all", {{BarcodeFormat::ean13, std::nullopt}}, std::nullopt},
        {"an empty EAN-13 before a Code 128",
         {{BarcodeFormat::ean13, QString()}, kCode128},
         kCode128.rawValue},
        {"a value kept as read, spaces included",
         {{BarcodeFormat::code128, QStringLiteral(" A ")}},
         QStringLiteral(" A ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectionFilter::pick(c.report), c.picked);
    }
}

// Each step: time since the start, the report, and the code accepted (none: dropped).
struct Step
{
    std::chrono::milliseconds at;
    QList<SeenBarcode> report;
    std::optional<QString> accepted;
    // No value leaves the pause as it is; a value changes it before this step's report is judged.
    std::optional<bool> pausedFromHere = std::nullopt;
};

void run(const std::vector<Step> &steps)
{
    ManualClock clock(Instant(std::chrono::seconds(1'760'000'000)));
    const Instant start = clock.now();
    DetectionFilter filter(clock);
    for (const Step &step : steps) {
        clock.set(start + step.at);
        if (step.pausedFromHere)
            filter.setPaused(*step.pausedFromHere);
        SCOPED_TRACE(step.at.count());
        EXPECT_EQ(filter.accept(step.report), step.accepted);
    }
}

TEST(DetectionFilter, ACodeKeptInViewIsAcceptedOnceEveryTwoSeconds)
{
    // The two seconds run from the last acceptance, and the limit itself counts: 1999 is too
    // early, 2000 is accepted, the next is due at 4000. Drops in between do not extend the wait.
    run({{0ms, {kEan}, kEan.rawValue},
         {250ms, {kEan}, std::nullopt},
         {1999ms, {kEan}, std::nullopt},
         {2000ms, {kEan}, kEan.rawValue},
         {2250ms, {kEan}, std::nullopt},
         {4000ms, {kEan}, kEan.rawValue}});
}

TEST(DetectionFilter, ANewCodeWaitsFourHundredMillisecondsAfterTheLastAccepted)
{
    run({{0ms, {kEan}, kEan.rawValue},
         {300ms, {kOtherEan}, std::nullopt},
         // A dropped code does not move the clock: 400 ms after the first, not the dropped one.
         {400ms, {kOtherEan}, kOtherEan.rawValue},
         // The first code again: a different code than the last accepted, 400 ms after it.
         {650ms, {kEan}, std::nullopt},
         {800ms, {kEan}, kEan.rawValue}});
}

TEST(DetectionFilter, PausedReportsAreIgnoredAndUnpausingHoldsCodesBack)
{
    // Unpausing at 5000 starts the waits afresh. At 5300 the other code has waited 300 ms of 400;
    // at 5400 kEan is still the last accepted code and would need 7000; at 5450 the other code
    // gets through. That makes kEan a different code again, so 550 ms later is enough.
    run({{0ms, {kEan}, kEan.rawValue},
         {100ms, {kOtherEan}, std::nullopt, true},
         {3000ms, {kOtherEan}, std::nullopt},
         {5000ms, {kOtherEan}, std::nullopt, false},
         {5300ms, {kOtherEan}, std::nullopt},
         {5400ms, {kEan}, std::nullopt},
         {5450ms, {kOtherEan}, kOtherEan.rawValue},
         {6000ms, {kEan}, kEan.rawValue}});
}

TEST(DetectionFilter, TheCodeFromBeforeAPauseWaitsTwoSecondsFromTheUnpausing)
{
    run({{0ms, {kEan}, kEan.rawValue},
         {100ms, {}, std::nullopt, true},
         {5000ms, {}, std::nullopt, false},
         {5500ms, {kEan}, std::nullopt},
         {7000ms, {kEan}, kEan.rawValue}});
}

TEST(AimWindow, IsCentredInTheAreaLeftByTheInsetsAndBounded)
{
    // The window takes 78 % of the free width and 85 % of the free height: 300 gives 234 and 150
    // gives 127.5, with offsets of 33 and 11.25. A top inset of 60 moves y to 71.25. Insets of 80
    // and 40 in a height of 100 leave -20, which becomes 0, with y at 80 - 10 = 70.
    const struct
    {
        const char *name;
        QRectF box;
        QMarginsF insets;
        QRectF window;
    } cases[] = {
        {"a 300 × 150 area", {0, 0, 300, 150}, {}, {33, 11.25, 234, 127.5}},
        {"a wide area stops at 384 × 176", {0, 0, 1280, 720}, {}, {448, 272, 384, 176}},
        {"insets move it down", {0, 0, 300, 210}, {0, 60, 0, 0}, {33, 71.25, 234, 127.5}},
        {"insets larger than the box leave no height",
         {0, 0, 300, 100},
         {0, 80, 0, 40},
         {33, 70, 234, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(aimWindow(c.box, c.insets), c.window);
    }
}

} // namespace
