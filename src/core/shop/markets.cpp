/*
 * Holds the table of supported countries and answers lookups in it. The table, the key index, the
 * default market and the display list are each built once, on first use, and stay unchanged
 * afterwards. Lookups normalise the country text, go through the index and yield a pointer or
 * reference to a table row; marketFor adds the fallback to the default market. The display list is
 * a separate, regrouped copy of the rows.
 */
#include "core/shop/markets.h"

#include <QHash>

namespace corvanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Used only to group the display list; it is not part of a Market and has no effect on lookups.
enum class MarketRegion { europe, asia, other };

// Expects the upper case code exactly as the table writes it, because the keys are compared with
// case.
MarketRegion regionOf(const QString &code)
{
    static const QHash<QString, MarketRegion> regions = {
        {u"GB"_s, MarketRegion::europe}, {u"IE"_s, MarketRegion::europe},
        {u"ES"_s, MarketRegion::europe}, {u"IT"_s, MarketRegion::europe},
        {u"PT"_s, MarketRegion::europe}, {u"BD"_s, MarketRegion::asia},
        {u"IN"_s, MarketRegion::asia},   {u"PK"_s, MarketRegion::asia},
        {u"NP"_s, MarketRegion::asia},   {u"SG"_s, MarketRegion::asia},
        {u"AE"_s, MarketRegion::asia},   {u"SA"_s, MarketRegion::asia},
        {u"QA"_s, MarketRegion::asia},   {u"KW"_s, MarketRegion::asia},
        {u"OM"_s, MarketRegion::asia},   {u"BH"_s, MarketRegion::asia},
        {u"US"_s, MarketRegion::other},  {u"CA"_s, MarketRegion::other},
        {u"AU"_s, MarketRegion::other},  {u"NZ"_s, MarketRegion::other},
    };
    // A code without an entry counts as other, so a new European or Asian row also needs an entry
    // above, or it is listed in the last group.
    return regions.value(code, MarketRegion::other);
}

// Code and name, both in lower case, lead to the row.
const QHash<QString, const Market *> &byKey()
{
    // Initialising a function-local static runs once, even when several threads arrive together,
    // and it calls marketTable() first, so the table exists before its rows are indexed.
    static const QHash<QString, const Market *> index = [] {
        QHash<QString, const Market *> keys;
        // The loop must bind by reference: the index stores the addresses of the table's own rows,
        // and a copy would be gone after each turn. The addresses stay valid because the table is
        // static and constant.
        for (const Market &market : marketTable()) {
            keys.insert(market.code.toLower(), &market);
            // The backend may send either form, so "bd" and "bangladesh" lead to the same row. A
            // key that occurs twice would silently keep the later row.
            keys.insert(market.name.toLower(), &market);
        }
        return keys;
    }();
    return index;
}

} // namespace

// Each row fills the fields of Market by position, so a field added or moved in the struct must be
// added or moved in every row. Row order matters too: it is the order within a region in the
// display list, and it decides which row wins where markets share a currency. The four euro rows
// agree in symbol and grouping, so the winner makes no difference to those two. Offsets are
// minutes of standard time, without daylight saving: New York has -300. Notes below one unit, such
// as 0.25 for Kuwait, are allowed.
const QList<Market> &marketTable()
{
    // clang-format off
    static const QList<Market> table = {
        {u"BD"_s, u"Bangladesh"_s, u"Asia/Dhaka"_s, 360, u"BDT"_s, u"৳"_s, u"indian"_s, u"880"_s,
         u"01712345678"_s, {u"CASH"_s, u"BKASH"_s, u"NAGAD"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}, u"VAT"_s, u"BIN"_s, {0, 5, 7.5, 10, 15}, 15, true},
        {u"IN"_s, u"India"_s, u"Asia/Kolkata"_s, 330, u"INR"_s, u"₹"_s, u"indian"_s, u"91"_s,
         u"9876543210"_s, {u"CASH"_s, u"UPI"_s, u"CARD"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100, 200, 500}, u"GST"_s, u"GSTIN"_s, {0, 5, 12, 18, 28}, 18, true},
        {u"PK"_s, u"Pakistan"_s, u"Asia/Karachi"_s, 300, u"PKR"_s, u"₨"_s, u"indian"_s, u"92"_s,
         u"03001234567"_s,
         {u"CASH"_s, u"JAZZCASH"_s, u"EASYPAISA"_s, u"CARD"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100, 500, 1000, 5000}, u"Sales Tax"_s, u"NTN"_s, {0, 18}, 18, true},
        {u"NP"_s, u"Nepal"_s, u"Asia/Kathmandu"_s, 345, u"NPR"_s, u"रु"_s, u"indian"_s, u"977"_s,
         u"9801234567"_s,
         {u"CASH"_s, u"ESEWA"_s, u"KHALTI"_s, u"CARD"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100, 500, 1000}, u"VAT"_s, u"PAN"_s, {0, 13}, 13, true},
        {u"SG"_s, u"Singapore"_s, u"Asia/Singapore"_s, 480, u"SGD"_s, u"$"_s, u"western"_s, u"65"_s,
         u"91234567"_s,
         {u"CASH"_s, u"CARD"_s, u"PAYNOW"_s, u"NETS"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 50, 100}, u"GST"_s, u"UEN"_s, {0, 9}, 9, true},
        {u"AE"_s, u"United Arab Emirates"_s, u"Asia/Dubai"_s, 240, u"AED"_s, u"AED"_s, u"western"_s,
         u"971"_s, u"0501234567"_s,
         {u"CASH"_s, u"CARD"_s, u"APPLE_PAY"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 5, 10, 20, 50, 100, 200, 500}, u"VAT"_s, u"TRN"_s, {0, 5}, 5, true},
        {u"SA"_s, u"Saudi Arabia"_s, u"Asia/Riyadh"_s, 180, u"SAR"_s, u"\u20C1"_s, u"western"_s,
         u"966"_s, u"0501234567"_s,
         {u"CASH"_s, u"MADA"_s, u"CARD"_s, u"APPLE_PAY"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 50, 100, 500}, u"VAT"_s, u"VAT Reg No"_s, {0, 15}, 15, true},
        {u"QA"_s, u"Qatar"_s, u"Asia/Qatar"_s, 180, u"QAR"_s, u"QR"_s, u"western"_s, u"974"_s,
         u"33123456"_s,
         {u"CASH"_s, u"CARD"_s, u"NAPS"_s, u"APPLE_PAY"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 5, 10, 50, 100, 500}, u"VAT"_s, u"TIN"_s, {0}, 0, true},
        {u"KW"_s, u"Kuwait"_s, u"Asia/Kuwait"_s, 180, u"KWD"_s, u"KD"_s, u"western"_s, u"965"_s,
         u"99123456"_s,
         {u"CASH"_s, u"KNET"_s, u"CARD"_s, u"APPLE_PAY"_s, u"SPLIT"_s, u"CREDIT"_s},
         {0.25, 0.5, 1, 5, 10, 20}, u"VAT"_s, u"TIN"_s, {0}, 0, true},
        {u"OM"_s, u"Oman"_s, u"Asia/Muscat"_s, 240, u"OMR"_s, u"OMR"_s, u"western"_s, u"968"_s,
         u"91234567"_s,
         {u"CASH"_s, u"CARD"_s, u"THAWANI"_s, u"APPLE_PAY"_s, u"SPLIT"_s, u"CREDIT"_s},
         {0.1, 0.2, 0.5, 1, 5, 10, 20, 50}, u"VAT"_s, u"VATIN"_s, {0, 5}, 5, true},
        {u"BH"_s, u"Bahrain"_s, u"Asia/Bahrain"_s, 180, u"BHD"_s, u"BD"_s, u"western"_s, u"973"_s,
         u"39123456"_s,
         {u"CASH"_s, u"BENEFIT_PAY"_s, u"CARD"_s, u"APPLE_PAY"_s, u"SPLIT"_s, u"CREDIT"_s},
         {0.1, 0.5, 1, 5, 10, 20}, u"VAT"_s, u"VAT Account No"_s, {0, 10}, 10, true},
        {u"GB"_s, u"United Kingdom"_s, u"Europe/London"_s, 0, u"GBP"_s, u"£"_s, u"western"_s,
         u"44"_s, u"07123456789"_s,
         {u"CASH"_s, u"CARD"_s, u"APPLE_PAY"_s, u"CONTACTLESS"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50}, u"VAT"_s, u"VAT Reg No"_s, {0, 5, 20}, 20, true},
        {u"US"_s, u"United States"_s, u"America/New_York"_s, -300, u"USD"_s, u"$"_s, u"western"_s,
         u"1"_s, u"2025550123"_s,
         {u"CASH"_s, u"CARD"_s, u"APPLE_PAY"_s, u"CONTACTLESS"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 5, 10, 20, 50, 100}, u"Sales Tax"_s, u"EIN"_s, {0}, 0, false},
        {u"CA"_s, u"Canada"_s, u"America/Toronto"_s, -300, u"CAD"_s, u"$"_s, u"western"_s, u"1"_s,
         u"4165550123"_s,
         {u"CASH"_s, u"CARD"_s, u"INTERAC"_s, u"APPLE_PAY"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100}, u"HST/GST"_s, u"BN"_s, {0, 5, 13, 15}, 5, false},
        {u"AU"_s, u"Australia"_s, u"Australia/Sydney"_s, 600, u"AUD"_s, u"$"_s, u"western"_s,
         u"61"_s, u"0412345678"_s,
         {u"CASH"_s, u"CARD"_s, u"EFTPOS"_s, u"APPLE_PAY"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100}, u"GST"_s, u"ABN"_s, {0, 10}, 10, true},
        {u"NZ"_s, u"New Zealand"_s, u"Pacific/Auckland"_s, 720, u"NZD"_s, u"$"_s, u"western"_s,
         u"64"_s, u"0211234567"_s,
         {u"CASH"_s, u"CARD"_s, u"APPLE_PAY"_s, u"CONTACTLESS"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100}, u"GST"_s, u"IRD Number"_s, {0, 15}, 15, true},
        {u"IE"_s, u"Ireland"_s, u"Europe/Dublin"_s, 0, u"EUR"_s, u"€"_s, u"western"_s, u"353"_s,
         u"0851234567"_s,
         {u"CASH"_s, u"CARD"_s, u"APPLE_PAY"_s, u"CONTACTLESS"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100, 200}, u"VAT"_s, u"VAT Number"_s, {0, 9, 13.5, 23}, 23, true},
        {u"ES"_s, u"Spain"_s, u"Europe/Madrid"_s, 60, u"EUR"_s, u"€"_s, u"western"_s, u"34"_s,
         u"612345678"_s,
         {u"CASH"_s, u"CARD"_s, u"APPLE_PAY"_s, u"CONTACTLESS"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100, 200}, u"IVA"_s, u"NIF"_s, {0, 4, 10, 21}, 21, true},
        {u"IT"_s, u"Italy"_s, u"Europe/Rome"_s, 60, u"EUR"_s, u"€"_s, u"western"_s, u"39"_s,
         u"3331234567"_s,
         {u"CASH"_s, u"CARD"_s, u"APPLE_PAY"_s, u"CONTACTLESS"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100, 200}, u"IVA"_s, u"Partita IVA"_s, {0, 4, 5, 10, 22}, 22, true},
        {u"PT"_s, u"Portugal"_s, u"Europe/Lisbon"_s, 0, u"EUR"_s, u"€"_s, u"western"_s, u"351"_s,
         u"912345678"_s,
         {u"CASH"_s, u"CARD"_s, u"APPLE_PAY"_s, u"CONTACTLESS"_s, u"SPLIT"_s, u"CREDIT"_s},
         {1, 2, 5, 10, 20, 50, 100, 200}, u"IVA"_s, u"NIF"_s, {0, 6, 13, 23}, 23, true},
    };
    // clang-format on
    return table;
}

// The result points into the static table, so callers neither own nor free it, and it stays valid
// after the call.
const Market *findMarket(const std::optional<QString> &country)
{
    if (!country)
        return nullptr;
    // Must match the way the index builds its keys, in lower case; " Bangladesh " becomes
    // "bangladesh" and finds the BD row.
    const QString key = country->trimmed().toLower();
    if (key.isEmpty())
        return nullptr;
    // The explicit null default is what tells callers that the country is unknown.
    return byKey().value(key, nullptr);
}

const Market &marketFor(const std::optional<QString> &country)
{
    const Market *market = findMarket(country);
    // Callers get a usable row in every case; code that must tell an unknown country from
    // Bangladesh has to call findMarket instead.
    return market ? *market : kDefaultMarket();
}

const Market &kDefaultMarket()
{
    // The table must keep its BD row, since a missing key would give a null pointer to
    // dereference. The index is asked directly because marketFor falls back to this very function.
    static const Market &market = *byKey().value(u"bd"_s);
    return market;
}

const QList<Market> &kMarketsInDisplayOrder()
{
    static const QList<Market> ordered = [] {
        QList<Market> list;
        // One pass over the table per region keeps table order inside each group: GB, IE, ES, IT,
        // PT come first, then BD to BH, then US, CA, AU, NZ. A region added to the enum must also
        // be named here, or its markets drop out of the list.
        for (const MarketRegion region :
             {MarketRegion::europe, MarketRegion::asia, MarketRegion::other}) {
            for (const Market &market : marketTable()) {
                // The append copies the row, so entries of this list have other addresses than the
                // rows findMarket returns; compare markets by code, not by pointer.
                if (regionOf(market.code) == region)
                    list.append(market);
            }
        }
        return list;
    }();
    return ordered;
}

} // namespace corvanta
