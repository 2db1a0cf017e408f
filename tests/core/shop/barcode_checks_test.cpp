/*
 * Pins down the check digit arithmetic for GTINs and, built on it, which scanned or typed codes
 * count as valid GTINs and which may be linked.
 */
#include "core/shop/barcode_checks.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

TEST(BarcodeChecks, CheckDigitWeighsFromTheRight)
{
    // Weights alternate 3, 1 from the right: 9638507 gives 21+0+15+8+9+6+27 = 86, and 4 more reach
    // 90. Bad input yields -1 because 0 is a real check digit.
    const struct
    {
        QString digits;
        int check;
    } cases[] = {
        {"400638133393", 1},  // GTIN-13 body
        {"9638507", 4},       // GTIN-8 body
        {"03600029145", 2},   // GTIN-12 body
        {"1001234567890", 2}, // GTIN-14 body
        {"0", 0},
        {" 400638133393\n", 1},
        {"", -1},
        {"   ", -1},
        {"4006 38133393", -1},
        {"12a", -1},
        {"-123", -1},
        {QString::fromUtf16(u"\u0661\u0662\u0663"), -1}, // digits, but not ASCII ones
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.digits.toStdString());
        EXPECT_EQ(gtinCheckDigit(c.digits), c.check);
    }
}

TEST(BarcodeChecks, ValidGtinsAndLinkableCodes)
{
    // Codes made of digits alone must be valid GTINs to be linkable. Others need six characters
    // after trimming, so " ABC12 " fails and "ABC123" passes.
    const struct
    {
        QString code;
        bool validGtin;
        bool linkable;
    } cases[] = {
        {"4006381333931", true, true},   {"4006381333932", false, false},
        {" 4006381333931 ", true, true}, {"96385074", true, true},
        {"036000291452", true, true},    {"10012345678902", true, true},
        {"12345670", true, true},        {"12345678", false, false},
        {"12345678905", false, false}, // 11 digits with a correct check digit
        {"12345", false, false},         {"", false, false},
        {"   ", false, false},           {"ABC12", false, false},
        {" ABC12 ", false, false},       {"ABC123", false, true},
        {"AB-1.2", false, true},         {"4006381333931X", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(isValidGtin(c.code), c.validGtin);
        EXPECT_EQ(isLinkableBarcode(c.code), c.linkable);
    }
}
