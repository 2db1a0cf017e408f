#include "core/i18n/translator.h"
#include "core/printing/receipt_pdf.h"
#include "core/printing/receipt_raster.h"

#include <benchmark/benchmark.h>

using namespace corvanta;

namespace {

// A long cash sale: 40 lines, every fourth at a reduced price, with exclusive tax.
ReceiptData longSale()
{
    ReceiptData data;
    data.receiptNumber = QStringLiteral("R-20261214-0042");
    data.shopName = QStringLiteral("Lakeside Grocers");
    data.shopAddress = QStringLiteral("12 Lake Road, Dhaka");
    data.shopPhone = QStringLiteral("0171 555 0100");
    for (int i = 0; i < 40; ++i) {
        const double price = 10 + i * 3.25;
        data.items.append({QStringLiteral("Product number %1 with a longer name").arg(i),
                           double(1 + i % 4), price,
                           i % 4 == 0 ? std::optional<double>(price + 5) : std::nullopt});
    }
    data.subtotal = data.total = 5000;
    data.paymentMethod = QStringLiteral("CASH");
    data.cashReceived = 5000;
    data.dateText = QStringLiteral("2026-12-14 10:30");
    data.taxMode = TaxMode::exclusive;
    data.taxLabel = QStringLiteral("VAT");
    data.taxLines = {{5, 4000, 200}, {15, 1000, 150}};
    return data;
}

// Laying the receipt out and drawing it at an 80 mm printer's width: the work before every
// ESC/POS receipt.
void receiptRaster(benchmark::State &state, const char *language)
{
    const Translator translator{QString::fromLatin1(language)};
    const ReceiptWording wording{translator, QStringLiteral("BDT")};
    const ReceiptData data = longSale();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            renderReceiptRaster(data, QString::fromLatin1(language), 576, wording));
}

// The picture of the PDF path, drawn at four times its size once per print.
void receiptPdfLayout(benchmark::State &state)
{
    const Translator translator{QStringLiteral("en")};
    const ReceiptWording wording{translator, QStringLiteral("BDT")};
    const ReceiptData data = longSale();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildReceiptPdfLayout(data, QStringLiteral("en"), wording));
}

} // namespace

BENCHMARK_CAPTURE(receiptRaster, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(receiptRaster, ar, "ar")->Unit(benchmark::kMillisecond);
BENCHMARK(receiptPdfLayout)->Unit(benchmark::kMillisecond);
