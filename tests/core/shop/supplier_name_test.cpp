/*
 * Checks that supplier names are tidied for display and reduced to a key for matching.
 */
#include "core/shop/supplier_name.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

// Tabs, line breaks and the no-break space U+00A0 count as white space too.
TEST(SupplierName, CleaningCollapsesWhiteSpaceAndKeepsCase)
{
    EXPECT_EQ(cleanSupplierName("  Rahim   Traders\t& Sons\n"), "Rahim Traders & Sons");
    EXPECT_EQ(cleanSupplierName(QString::fromUtf8("Karim\u00A0 Store")), "Karim Store");
    EXPECT_EQ(cleanSupplierName(" \t\n"), "");
}

// The key lower-cases the cleaned name but keeps its single spaces, so "RahimTraders" remains
// another supplier.
TEST(SupplierName, KeyMatchesNamesThatDifferOnlyInCaseAndSpacing)
{
    EXPECT_EQ(supplierKey("  Rahim  TRADERS "), supplierKey("rahim traders"));
    EXPECT_EQ(supplierKey("  Rahim  TRADERS "), "rahim traders");
    EXPECT_NE(supplierKey("Rahim Traders"), supplierKey("RahimTraders"));
}
