/*
 * Checks the table of payment methods and what is derived from it. Markets list tender codes,
 * tendersFor puts a market's codes in table order and adds extras for the context, and tender
 * looks up a single row. tenderVisual builds the logo path, icon and colours from that row, while
 * tenderLabelKey gives only the text key and tolerates unknown codes.
 */
#include "core/shop/markets.h"
#include "core/shop/tenders.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace corvanta;

TEST(Tenders, TableHasThirtyFourUniqueCodesInOrder)
{
    const QList<Tender> &table = tenderTable();
    // Stops the test on a wrong size, since the fixed positions read below would then be off or
    // out of range.
    ASSERT_EQ(table.size(), 34);
    QSet<QString> codes;
    for (const Tender &row : table)
        codes.insert(row.code);
    EXPECT_EQ(codes.size(), 34);
    EXPECT_EQ(table.first().code, "CASH");
    EXPECT_EQ(table.at(9).code, "MBBOB");
    // Label keys are stored, not derived from the code: MBBOB goes with payment.mbob, as
    // TRUE_MONEY does with payment.truemoney.
    EXPECT_EQ(table.at(9).labelKey, "payment.mbob");
    EXPECT_EQ(table.at(29).code, "CARD");
    EXPECT_EQ(table.last().code, "CREDIT");
    EXPECT_EQ(table.last().labelKey, "customers.credit_sale");
    EXPECT_EQ(tender("NAGAD").logo, "nagad_logo.webp");
    EXPECT_EQ(tender("UPI").logo, std::nullopt);
    EXPECT_EQ(tender("NETS").tone, TenderTone::card);
    EXPECT_EQ(tender("TRUE_MONEY").labelKey, "payment.truemoney");
}

// tender throws on a code it does not know, so a misspelled id in a market's list fails here,
// under a trace naming the market and the code.
TEST(Tenders, EveryMarketTenderIsInTheTable)
{
    for (const Market &market : marketTable()) {
        for (const QString &code : market.tenderIds) {
            SCOPED_TRACE((market.code + u' ' + code).toStdString());
            EXPECT_NO_THROW(tender(code));
        }
    }
}

// A sale adds CREDIT at the end; purchase, expense and payment add SPLIT; quickPay adds nothing.
// The country may be in lower case, and an unknown one gets the same list as BD.
TEST(Tenders, TendersForFollowTheTableOrderAndTheContextExtras)
{
    const struct
    {
        const char *country;
        TenderContext context;
        QStringList want;
    } cases[] = {
        {"SG", TenderContext::sale, {"CASH", "PAYNOW", "NETS", "CARD", "CREDIT"}},
        {"SG", TenderContext::payment, {"CASH", "PAYNOW", "NETS", "CARD", "SPLIT"}},
        {"BD", TenderContext::sale, {"CASH", "BKASH", "NAGAD", "CREDIT"}},
        {"BD", TenderContext::purchase, {"CASH", "BKASH", "NAGAD", "SPLIT"}},
        {"BD", TenderContext::expense, {"CASH", "BKASH", "NAGAD", "SPLIT"}},
        {"BD", TenderContext::payment, {"CASH", "BKASH", "NAGAD", "SPLIT"}},
        {"BD", TenderContext::quickPay, {"CASH", "BKASH", "NAGAD"}},
        {"Atlantis", TenderContext::quickPay, {"CASH", "BKASH", "NAGAD"}},
        {"SA", TenderContext::sale, {"CASH", "MADA", "CARD", "APPLE_PAY", "CREDIT"}},
        {"ca", TenderContext::quickPay, {"CASH", "INTERAC", "CARD", "APPLE_PAY"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country);
        EXPECT_EQ(tendersFor(QString(c.country), c.context), c.want);
    }
}

// Runs over the whole market table, so a market added later is held to the same rule.
TEST(Tenders, SaleListsNeverOfferSplit)
{
    for (const Market &market : marketTable()) {
        SCOPED_TRACE(market.code.toStdString());
        EXPECT_FALSE(tendersFor(market.code, TenderContext::sale).contains("SPLIT"));
        EXPECT_FALSE(tendersFor(market.code, TenderContext::quickPay).contains("CREDIT"));
    }
}

TEST(Tenders, UnknownCodes)
{
    try {
        // Codes match case-sensitively, so "cash" is not CASH, and the message quotes the code as
        // given.
        tender("cash");
        FAIL() << "no error";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "unknown tender: cash");
    }
    EXPECT_THROW(tenderVisual("PAYPAL"), std::invalid_argument);
    // Unlike tender, the label lookup does not throw: an unknown or missing code is labelled as
    // cash.
    EXPECT_EQ(tenderLabelKey(QString("cash")), "payment.cash");
    EXPECT_EQ(tenderLabelKey(std::nullopt), "payment.cash");
    EXPECT_EQ(tenderLabelKey(QString("CREDIT")), "customers.credit_sale");
    EXPECT_EQ(tenderLabelKey(QString("UPI")), "payment.upi");
}

// BKASH, NAGAD, UPI and JAZZCASH share one icon and differ in colour, as do MADA and CARD with
// another. A logo path exists only where the table row names a logo, with assets/images/ put
// before the file name.
TEST(Tenders, VisualsByToneAndAccent)
{
    const struct
    {
        const char *code;
        std::optional<QString> logoPath;
        // A code point from Unicode's private use area, so it only shows as an icon in a font that
        // defines it.
        char32_t icon;
        // Written as 0xAARRGGBB; the leading FF makes the colour fully opaque.
        QRgb foreground;
        QRgb background;
    } cases[] = {
        {"CASH", std::nullopt, 0xEF63, 0xFF10B981, 0xFFD1FAE5},
        {"BKASH", QString("assets/images/bkash_logo.png"), 0xE850, 0xFFDB2777, 0xFFFCE7F3},
        {"NAGAD", QString("assets/images/nagad_logo.webp"), 0xE850, 0xFFEA580C, 0xFFFFEDD5},
        {"UPI", std::nullopt, 0xE850, 0xFF7C3AED, 0xFFEDE9FE},
        {"JAZZCASH", std::nullopt, 0xE850, 0xFFDC2626, 0xFFFEE2E2},
        {"MADA", std::nullopt, 0xE870, 0xFF16A34A, 0xFFDCFCE7},
        {"CARD", std::nullopt, 0xE870, 0xFF0284C7, 0xFFE0F2FE},
        {"SPLIT", std::nullopt, 0xE0B6, 0xFF475569, 0xFFF1F5F9},
        {"CREDIT", std::nullopt, 0xEF6E, 0xFF4F46E5, 0xFFE0E7FF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const TenderVisual visual = tenderVisual(c.code);
        EXPECT_EQ(visual.code, c.code);
        EXPECT_EQ(visual.labelKey, tender(c.code).labelKey);
        EXPECT_EQ(visual.logoPath, c.logoPath);
        EXPECT_EQ(visual.icon, c.icon);
        EXPECT_EQ(visual.colors.foreground, c.foreground);
        EXPECT_EQ(visual.colors.background, c.background);
    }
}
