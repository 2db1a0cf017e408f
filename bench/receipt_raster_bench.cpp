#include "core/printing/escpos_encoder.h"
#include "core/printing/mono_bitmap.h"

#include <benchmark/benchmark.h>

using namespace corvanta;

namespace {

// A long 80 mm receipt (576 dots by 3000 rows): text-like grey strokes on white, some
// anti-aliased edges, so the threshold sees every kind of pixel.
QByteArray longReceipt(int width, int height)
{
    QByteArray rgba(qsizetype(width) * height * 4, '\0');
    auto *pixel = reinterpret_cast<uchar *>(rgba.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, pixel += 4) {
            const uchar value = (x / 3 + y / 5) % 7 == 0 ? uchar(x * 13 % 256) : 255;
            pixel[0] = pixel[1] = pixel[2] = value;
            pixel[3] = uchar(255 - y % 3);
        }
    }
    return rgba;
}

void receiptToEscPos(benchmark::State &state)
{
    constexpr int width = 576;
    constexpr int height = 3000;
    const QByteArray rgba = longReceipt(width, height);
    for (auto _ : state) {
        const MonoBitmap bitmap = MonoBitmap::fromRgba(rgba, width, height);
        benchmark::DoNotOptimize(EscPosEncoder().init().raster(bitmap).cutPartial().build());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

} // namespace

BENCHMARK(receiptToEscPos)->Unit(benchmark::kMillisecond);
