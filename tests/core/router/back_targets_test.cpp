/*
 * Covers the rules for going back that work on location texts alone, without a router or session.
 * withReturnTo writes the current location into a target's query, returnToOf reads it back if it
 * names a local page, and backTargetFor uses it ahead of the path. Without a usable return target,
 * backTargetFor derives a parent from the path, or gives nullopt where there is none.
 */
#include "core/router/back_targets.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// Keeps "no target" (null) apart from an empty text in the tables.
std::optional<QString> text(const char *value)
{
    return value ? std::optional(QString::fromUtf8(value)) : std::nullopt;
}

} // namespace

TEST(BackTargets, WhereBackLeads)
{
    const struct
    {
        const char *location;
        const char *target;
    } cases[] = {
        {"/purchases/p7/pay", "/purchases/p7"},
        {"/purchases/p7", "/purchases"},
        {"/reports/product-sales?period=week&from=2024-01-01", "/reports?period=week"},
        {"/reports/product-sales?customTo=b&x=1&customFrom=a&period=custom",
         "/reports?period=custom&customFrom=a&customTo=b"},
        {"/reports/product-sales", "/reports"},
        {"/products/new", "/products"},
        {"/products/p1/edit?returnTo=%2Fpos", "/pos"},
        {"/settings/section/devices", "/settings"},
        {"/customers/c1?returnTo=%2Fpos", "/pos"},
        // A return target that is not a local page falls through to the path rules.
        {"/customers/c1?returnTo=%2F%2Fevil.example", "/customers"},
        {"/sales", nullptr},
        {"/sales?date=today", nullptr},
        {"/", nullptr},
        {"", nullptr},
        {"/pos?returnTo=%2Fhome", "/home"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        // The report rows show that the query is filtered and reordered:
        // "customTo=b&x=1&customFrom=a&period=custom" goes back as
        // "period=custom&customFrom=a&customTo=b", and the unrelated x is dropped.
        EXPECT_EQ(backTargetFor(QString::fromUtf8(c.location)), text(c.target));
    }
}

TEST(BackTargets, WithReturnToKeepsTheTargetsQuery)
{
    const struct
    {
        const char *target;
        const char *current;
        const char *result;
    } cases[] = {
        {"/products/new?barcode=123", "/pos", "/products/new?barcode=123&returnTo=%2Fpos"},
        {"/settings/printers", "/sales?date=today",
         "/settings/printers?returnTo=%2Fsales%3Fdate%3Dtoday"},
        // An earlier return target is replaced in its place.
        {"/customers/c1?returnTo=%2Fhome&tab=ledger", "/pos",
         "/customers/c1?returnTo=%2Fpos&tab=ledger"},
        {"/inventory?q=rice flour", "/home", "/inventory?q=rice+flour&returnTo=%2Fhome"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const QString location =
            withReturnTo(QString::fromUtf8(c.target), QString::fromUtf8(c.current));
        EXPECT_EQ(location, QString::fromUtf8(c.result));
        // Reading the target back must give the exact current location. That works because its own
        // "?" and "=" are encoded: "/sales?date=today" is written as "%2Fsales%3Fdate%3Dtoday" and
        // cannot mix with the outer query.
        EXPECT_EQ(returnToOf(location), QString::fromUtf8(c.current));
    }
}

// Only a page of this application is ever followed back.
TEST(BackTargets, ReturnToRefusesWhatIsNotALocalPage)
{
    const struct
    {
        const char *returnTo;
        const char *followed;
    } cases[] = {
        {"%2Fpos", "/pos"},
        {"/pos", "/pos"},
        {"%2Fsales%3Fdate%3Dtoday", "/sales?date=today"},
        {"%2Fpurchases%2Fp1%2Fpay", "/purchases/p1/pay"},
        {"%2F%2Fevil.example%2Fpos", nullptr},
        {"//evil.example", nullptr},
        {"https%3A%2F%2Fevil.example%2Fpos", nullptr},
        {"javascript%3Aalert(1)", nullptr},
        {"file%3A%2F%2F%2Fetc%2Fpasswd", nullptr},
        {"%2F%5Cevil.example", nullptr},
        {"%5C%5Cevil.example%5Cpos", nullptr},
        {"pos", nullptr},
        {"+%2Fpos", nullptr},
        {"%2Fpos%0A", nullptr},
        {"%2Fnot-a-page", nullptr},
        {"%2Fproducts%2F", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.returnTo);
        // The value goes in unencoded, so each row stands as it would in a real query and is
        // judged after decoding: "+%2Fpos" becomes " /pos" and is refused for its leading space.
        const QString location = QStringLiteral("/products/new?returnTo=") + c.returnTo;
        EXPECT_EQ(returnToOf(location), text(c.followed));
    }
    // A missing key gives the same answer as a refused value.
    EXPECT_EQ(returnToOf(u"/products/new"), std::nullopt);
}
