#pragma once

#include "core/i18n/translator.h"
#include "core/printing/receipt_composer.h"
#include "core/printing/receipt_data.h"

namespace corvanta::test {

// A cash sale of two lines (one at a reduced price) with a discount and exclusive tax, from a
// shop with an address, a phone and a tax id.
inline ReceiptData sampleReceipt()
{
    ReceiptData data;
    data.receiptNumber = QStringLiteral("R-1001");
    data.shopName = QStringLiteral("Lakeside Grocers");
    data.shopAddress = QStringLiteral("12 Lake Road");
    data.shopPhone = QStringLiteral("0171 555 0100");
    data.items = {{QStringLiteral("Rice 5kg"), 2, 50, std::nullopt},
                  {QStringLiteral("Mustard oil"), 1, 180, 200}};
    data.subtotal = 280;
    data.discount = 10;
    data.total = 283.5;
    data.paymentMethod = QStringLiteral("CASH");
    data.cashReceived = 300;
    data.change = 16.5;
    data.dateText = QStringLiteral("2026-12-14 10:30");
    data.taxMode = TaxMode::exclusive;
    data.taxLabel = QStringLiteral("VAT");
    data.taxIdLabel = QStringLiteral("BIN");
    data.taxId = QStringLiteral("000123");
    data.taxLines = {{5, 270, 13.5}};
    return data;
}

// Translations of one language with the Bangladeshi taka as the shop's currency.
struct ReceiptWordingFixture
{
    explicit ReceiptWordingFixture(const QString &language = QStringLiteral("en"))
        : translator(language)
    {}

    ReceiptWording wording() const { return {translator, QStringLiteral("BDT")}; }

    Translator translator;
};

} // namespace corvanta::test
