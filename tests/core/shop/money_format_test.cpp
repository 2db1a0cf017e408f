/*
 * Pins the exact text of money amounts. formatNumber does the rounding, grouping and digits;
 * formatMoney adds a sign and symbol in front, and formatTotal may add the code behind. The last
 * two can take their currency and language from a FormatContext, whose setActiveCurrency accepts
 * known codes and turns others into BDT. CurrencyFormatter::toCurrency and formatJsNumber write
 * plain numbers without grouping or symbol.
 */
#include "core/shop/money_format.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvanta;

namespace {

// The code passes through setActiveCurrency, so an unknown one would come out as BDT. That is why
// the XYZ cases below call the overload that takes the code directly.
FormatContext context(const char *currency, const char *language = "en")
{
    FormatContext format;
    format.language = language;
    format.setActiveCurrency(QString(currency));
    return format;
}

} // namespace

// At most two decimals are kept and trailing zeros are dropped, so 1234.50 gives 1,234.5. BDT, INR
// and PKR group the last three digits and then pairs: 12345678 becomes 1,23,45,678. Bengali digits
// need the language to be exactly "bn"; "bn-BD" keeps Western ones. Unlike toMoney, which scales
// first and turns 2.675 into 2.68, this rounding gives 2.67.
TEST(MoneyFormat, FormatNumberRoundsGroupsAndLocalisesDigits)
{
    const struct
    {
        double value;
        const char *currency;
        const char *language;
        const char *want;
    } cases[] = {
        {1234567.891, "SGD", "en", "1,234,567.89"},
        {1234567.891, "BDT", "en", "12,34,567.89"},
        {100000, "INR", "en", "1,00,000"},
        {12345678, "PKR", "en", "1,23,45,678"},
        {123456789012.5, "BDT", "en", "1,23,45,67,89,012.5"},
        {1000, "BDT", "en", "1,000"},
        {1000, "USD", "en", "1,000"},
        {0.5, "BDT", "en", "0.5"},
        {999, "GBP", "en", "999"},
        {1234.50, "GBP", "en", "1,234.5"},
        {1234.00, "GBP", "en", "1,234"},
        {0.07, "GBP", "en", "0.07"},
        {0.994, "GBP", "en", "0.99"},
        {0.996, "GBP", "en", "1"},
        {-1234.5, "USD", "en", "-1,234.5"},
        {1e21, "USD", "en", "1,000,000,000,000,000,000,000"},
        // Rounded from the exact binary value: these lie just below the half cent...
        {1.005, "GBP", "en", "1"},
        {2.675, "GBP", "en", "2.67"},
        {0.015, "GBP", "en", "0.01"},
        // ...and these are exact halves, which round away from zero.
        {0.125, "GBP", "en", "0.13"},
        {-0.125, "GBP", "en", "-0.13"},
        {1.375, "GBP", "en", "1.38"},
        // The sign is noted before rounding.
        {-0.001, "GBP", "en", "-0"},
        {-0.0, "GBP", "en", "0"},
        {5e-324, "GBP", "en", "0"},
        // Case and white space of the code do not matter; unknown codes group the Western way.
        {1234567, " inr ", "en", "12,34,567"},
        {1234567, "XYZ", "en", "1,234,567"},
        {1234.5, "BDT", "bn", "১,২৩৪.৫"},
        {-1234567.89, "EUR", "bn", "-১,২৩৪,৫৬৭.৮৯"},
        {1234.5, "BDT", "bn-BD", "1,234.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(formatNumber(c.value, QString(c.language), QString(c.currency)),
                  QString::fromUtf8(c.want));
    }
}

// Infinity and NaN bypass grouping and rounding, and are spelled the way JavaScript spells them.
TEST(MoneyFormat, NonFiniteValuesAreWrittenAsTheyAre)
{
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), u"en", "BDT"), "Infinity");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity(), u"en", "BDT"), "-Infinity");
    EXPECT_EQ(formatNumber(std::nan(""), u"en", "BDT"), "NaN");
}

// The symbol goes between the sign and the digits, so -3 in BDT is -৳3, and the minus kept for
// -0.001 gives -£0. An unknown code serves as its own symbol, and an empty code adds nothing.
TEST(MoneyFormat, MoneyPutsTheSignBeforeTheSymbol)
{
    const struct
    {
        double value;
        const char *currency;
        const char *want;
    } cases[] = {
        {12.5, "BDT", "৳12.5"},
        {-3, "BDT", "-৳3"},
        {1234567.891, "INR", "₹12,34,567.89"},
        {1234.5, "SAR", "\u20C11,234.5"},
        {-0.001, "GBP", "-£0"},
        {1234.5, " usd", "$1,234.5"},
        {1234.5, "XYZ", "XYZ1,234.5"},
        {5, "", "5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(formatMoney(c.value, u"en", QString(c.currency)), QString::fromUtf8(c.want));
    }
    EXPECT_EQ(formatMoney(1234.5, context("BDT", "bn")), QString::fromUtf8("৳১,২৩৪.৫"));
}

// SGD, USD and CAD share the $ sign, so the code follows to tell them apart. AED already shows its
// code as the symbol and must not get it twice.
TEST(MoneyFormat, TotalsAppendTheCodeOnlyForDollarSymbols)
{
    const struct
    {
        double value;
        const char *currency;
        const char *want;
    } cases[] = {
        {12.5, "SGD", "$12.5 SGD"}, {-3, "USD", "-$3 USD"},   {1000, "CAD", "$1,000 CAD"},
        {12.5, "BDT", "৳12.5"},     {-3, "BDT", "-৳3"},       {12.5, "EUR", "€12.5"},
        {12.5, "QAR", "QR12.5"},    {12.5, "AED", "AED12.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(formatTotal(c.value, context(c.currency)), QString::fromUtf8(c.want));
    }
}

TEST(MoneyFormat, ActiveCurrencyFallsBackToTheDefaultMarket)
{
    FormatContext format;
    EXPECT_EQ(format.currency, "BDT");
    format.setActiveCurrency(QString(" inr "));
    EXPECT_EQ(format.currency, "INR");
    format.setActiveCurrency(QString("XYZ"));
    EXPECT_EQ(format.currency, "BDT");
    format.setActiveCurrency(QString("EUR"));
    // EUR is set just before, so this shows that a missing currency resets the context to BDT
    // instead of leaving the earlier one in place.
    format.setActiveCurrency(std::nullopt);
    EXPECT_EQ(format.currency, "BDT");

    // The lookup trims and upper-cases the code first; an unknown code comes back in that
    // normalised form, not as it was typed.
    EXPECT_EQ(currencySymbol(" gbp "), QString::fromUtf8("£"));
    EXPECT_EQ(currencySymbol(" xyz "), "XYZ");
}

// Amount fields use no group separators, so 1234567.8 stays unbroken. Decimals stop at two, with
// the exact half 0.125 going up to 0.13.
TEST(MoneyFormat, AmountFieldText)
{
    const struct
    {
        double value;
        const char *want;
    } cases[] = {
        {3.0, "3"},      {3.10, "3.1"},  {3.14159, "3.14"},        {12.5, "12.5"}, {12.25, "12.25"},
        {0.125, "0.13"}, {-2.5, "-2.5"}, {1234567.8, "1234567.8"}, {0, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(CurrencyFormatter::toCurrency(c.value), c.want);
    }
}

// Nothing is rounded to cents here: 0.1 + 0.2 shows all the digits needed to read the same double
// back. Negative zero loses its sign, and 1e-7 is written with an exponent.
TEST(MoneyFormat, JsNumberText)
{
    const struct
    {
        double value;
        const char *want;
    } cases[] = {
        {2.0, "2"},
        {2.5, "2.5"},
        {-3, "-3"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-7"},
        {0.125, "0.125"},
        {1234567, "1234567"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(formatJsNumber(c.value), c.want);
    }
}
