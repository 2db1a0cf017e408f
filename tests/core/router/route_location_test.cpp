/*
 * Pins down how a location text is split into path, query and segments, and how it is written
 * back. Parsing accepts more spellings than toString() produces, so the text may change, but
 * parsing that output gives an equal location.
 */
#include "core/router/route_location.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

TEST(RouteLocation, QueryValuesAreDecodedAndWrittenBackEncoded)
{
    // Both "+" and "%20" are read as a space and written back as "+"; the fragment is dropped.
    const RouteLocation location = RouteLocation::parse(
        u"/inventory?q=rice+flour%20%E0%A6%9A%E0%A6%BE%E0%A6%B2&filter=low&filter=out&flag#top");
    EXPECT_EQ(location.path, QStringLiteral("/inventory"));
    EXPECT_EQ(location.queryValue(u"q"), QString::fromUtf8("rice flour চাল"));
    // A repeated key keeps its first place and its last value.
    EXPECT_EQ(location.queryValue(u"filter"), QStringLiteral("out"));
    // A key without "=" is present with an empty value, unlike a missing one.
    EXPECT_EQ(location.queryValue(u"flag"), QString());
    EXPECT_EQ(location.queryValue(u"missing"), std::nullopt);
    EXPECT_EQ(
        location.toString(),
        QStringLiteral("/inventory?q=rice+flour+%E0%A6%9A%E0%A6%BE%E0%A6%B2&filter=out&flag="));
    EXPECT_EQ(RouteLocation::parse(location.toString()), location);
}

TEST(RouteLocation, EncodingKeepsOnlyUnreservedCharacters)
{
    // A literal "+" has to become "%2B", since a bare one would be read back as a space.
    EXPECT_EQ(encodeQueryComponent(u"/pos?a=1&b=2 c+d~e_f.g-h"),
              QStringLiteral("%2Fpos%3Fa%3D1%26b%3D2+c%2Bd~e_f.g-h"));
    EXPECT_EQ(decodeQueryComponent(u"%2Fpos%3Fa%3D1%26b%3D2+c%2Bd~e_f.g-h"),
              QStringLiteral("/pos?a=1&b=2 c+d~e_f.g-h"));
}

TEST(RouteLocation, PathSegments)
{
    EXPECT_EQ(RouteLocation::parse(u"/purchases/p1/pay?x=1").pathSegments(),
              QStringList({"purchases", "p1", "pay"}));
    // The trailing slash leaves an empty last segment, which keeps this path distinct from
    // "/products".
    EXPECT_EQ(RouteLocation::parse(u"/products/").pathSegments(), QStringList({"products", ""}));
    EXPECT_TRUE(RouteLocation::parse(u"/").pathSegments().isEmpty());
    EXPECT_TRUE(RouteLocation::parse(u"").pathSegments().isEmpty());
}
