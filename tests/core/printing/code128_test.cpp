#include "core/printing/code128.h"
#include "core/printing/label_renderer.h"
#include "core/printing/receipt_composer.h"
#include "core/printing/sticker_layout.h"
#include "support/receipt_fixture.h"

#include <QFont>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvanta;

// The Code 128 writer reads U+00F1 to U+00F4 as its function codes FNC1 to FNC4: a custom code
// "año1" would print as a symbol that scans as "ao1". Labels, stickers and receipts refuse every
// character outside ASCII before the writer.
TEST(Code128, EveryBarcodeRefusesCharactersOutsideAscii)
{
    const test::ReceiptWordingFixture wording;
    const auto receiptBars = [&](const QString &number) {
        ReceiptData data = test::sampleReceipt();
        data.receiptNumber = number;
        return composeReceipt(data, QStringLiteral("en"), wording.wording()).bars().size();
    };
    ASSERT_TRUE(code128Modules(QStringLiteral("ao1~\x7f")));
    ASSERT_GT(receiptBars(QStringLiteral("ao1")), 0);
    for (const char16_t refused : {u'\u00f1', u'\u00f2', u'\u00f3', u'\u00f4', u'\u00e9'}) {
        const QString code = QStringLiteral("a") + QChar(refused) + QStringLiteral("o1");
        SCOPED_TRACE(code.toStdString());
        EXPECT_FALSE(code128Modules(code));
        EXPECT_THROW(
            renderLabelBitmap(code, QStringLiteral("Oil"), std::nullopt, std::nullopt, 50, 30),
            std::invalid_argument);
        const StickerContent sticker{QStringLiteral("Oil"), code, QStringLiteral("৳250"),
                                     QString()};
        EXPECT_THROW(renderStickerPicture(sticker, {QFont().family()}), std::invalid_argument);
        EXPECT_EQ(receiptBars(code), 0);
    }
}
