/*
 * Checks how supplier rows for a picker are built, searched and capped, and when a typed name may
 * be added as a new supplier. One book of 120 rows runs through a table of searches, then an empty
 * book shows the vendor names taking its place.
 */
#include "features/purchases/utils/supplier_picker_rows.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// The count must be at least 100, since rows 1 and 99 are renamed afterwards. Row 99 lies past the
// 50 rows shown for a blank search, so finding it proves the whole book is searched.
QList<Supplier> bookOf(int count)
{
    QList<Supplier> book;
    for (int index = 0; index < count; ++index) {
        Supplier supplier;
        supplier.id = QStringLiteral("s%1").arg(index);
        supplier.name = QStringLiteral("Supplier %1").arg(index);
        book.append(supplier);
    }
    book[1].name = QStringLiteral("Green Valley Traders");
    book[1].phone = QStringLiteral("01712345678");
    book[99].name = QStringLiteral("Karim Traders");
    return book;
}

QStringList namesOf(const QList<SupplierPickerRow> &rows)
{
    QStringList names;
    for (const SupplierPickerRow &row : rows)
        names << row.name;
    return names;
}

TEST(SupplierPickerRows, SearchByNameOrPhoneAndOfferOnlyNamesTheBookLacks)
{
    const QList<SupplierPickerRow> rows =
        supplierPickerRows(bookOf(120), {QStringLiteral("Unused vendor")});
    ASSERT_EQ(rows.size(), 120) << "vendor names only stand in for an empty book";
    EXPECT_EQ(supplierPickerMatches(rows, QString()).size(), 50);
    // "green  valley" finds a row yet is still offered, being just part of a name. " karim
    // TRADERS " equals a whole name once case and spacing are ignored, so it is not.
    const struct
    {
        const char *search;
        QStringList found;
        bool offered;
    } cases[] = {
        {"green  valley", {QStringLiteral("Green Valley Traders")}, true},
        {"0171 2345", {QStringLiteral("Green Valley Traders")}, true},
        {"01712 345", {QStringLiteral("Green Valley Traders")}, true},
        {" karim   TRADERS ", {QStringLiteral("Karim Traders")}, false},
        {"nobody", {}, true},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.search);
        const QString search = QString::fromUtf8(each.search);
        EXPECT_EQ(namesOf(supplierPickerMatches(rows, search)), each.found);
        EXPECT_EQ(offersNewSupplier(rows, search), each.offered);
    }
    EXPECT_FALSE(offersNewSupplier(rows, QStringLiteral("   ")));

    const QList<SupplierPickerRow> names =
        supplierPickerRows({}, {QStringLiteral("Rahim Store"), QStringLiteral("Daily Foods")});
    ASSERT_EQ(names.size(), 2);
    EXPECT_FALSE(names[0].owed) << "a name used before has no balance";
}

} // namespace
