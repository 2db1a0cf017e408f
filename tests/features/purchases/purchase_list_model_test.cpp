/*
 * Checks how a stored purchase becomes the text of its card, and how the list model tells views
 * about changes. purchaseCardText works from a purchase, a translator and a format, so the first
 * two tests compare its parts directly. The last one counts the model's signals: rows are updated
 * in place while the same purchases stay, and a reset is left for a different set.
 */
#include "features/purchases/widgets/purchase_list_model.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

StockPurchase purchaseOf(const char *id, double total, double paid, const char *status)
{
    StockPurchase purchase;
    purchase.id = QString::fromLatin1(id);
    purchase.vendorName = QStringLiteral("Fresh Farm");
    purchase.invoiceNumber = QStringLiteral("INV-7");
    purchase.userName = QStringLiteral("Asha");
    purchase.purchaseDate = QStringLiteral("2024-12-30T10:15:00.000Z");
    purchase.totalAmount = total;
    purchase.paidAmount = paid;
    purchase.paymentStatus = QString::fromLatin1(status);
    return purchase;
}

class PurchaseListModelTest : public ::testing::Test
{
protected:
    Translator translator{QStringLiteral("en")};
    FormatContext format{.currency = QStringLiteral("INR")};
};

TEST_F(PurchaseListModelTest, TheCardTellsTheTotalGoingOutAndWhatIsStillDue)
{
    // Due is total less paid, given when something is left after rounding to cents: 1000 - 400
    // shows 600, 100.004 - 100 leaves 0.004 and shows nothing, and 100 - 120 is negative and shows
    // nothing either.
    const struct
    {
        const char *what;
        StockPurchase purchase;
        const char *status;
        std::optional<QString> due;
    } cases[] = {
        {"paid in full", purchaseOf("a", 800, 800, "PAID"), "PAID", std::nullopt},
        {"part paid", purchaseOf("b", 1000, 400, "PARTIAL"), "PARTIAL",
         QStringLiteral("Due: ₹600")},
        {"unpaid", purchaseOf("c", 250.5, 0, "UNPAID"), "UNPAID", QStringLiteral("Due: ₹250.5")},
        // What rounds to nothing owed is not due, whatever the status says.
        {"a fraction of a cent", purchaseOf("d", 100.004, 100, "PARTIAL"), "PARTIAL", std::nullopt},
        {"overpaid", purchaseOf("e", 100, 120, "PAID"), "PAID", std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        const PurchaseCardText text = purchaseCardText(each.purchase, translator, format);
        EXPECT_EQ(text.status, QString::fromLatin1(each.status));
        // The sign is the typographic minus, U+2212, not a hyphen; a purchase is money going out.
        EXPECT_EQ(text.total,
                  QStringLiteral("−₹") + formatNumber(each.purchase.totalAmount, format));
        EXPECT_EQ(text.due, each.due);
        EXPECT_EQ(text.vendor, QStringLiteral("Fresh Farm"));
        EXPECT_EQ(text.meta, QStringLiteral("30 Dec 2024, 10:15 AM · #INV-7 · By Asha"));
    }
}

TEST_F(PurchaseListModelTest, MissingVendorInvoiceAndUserLeaveTheirPlaceToTheDate)
{
    StockPurchase bare = purchaseOf("a", 10, 0, "UNPAID");
    // Spaces alone count as no vendor. Invoice and user drop out with their separators, so no
    // stray dot follows the date.
    bare.vendorName = QStringLiteral("   ");
    bare.invoiceNumber.reset();
    bare.userName = QString();
    // The outer spaces go and the line break becomes one space, so the card's note is a single
    // line.
    bare.notes = QStringLiteral("  first line\nsecond  ");
    const PurchaseCardText text = purchaseCardText(bare, translator, format);
    EXPECT_EQ(text.vendor, QStringLiteral("No vendor"));
    EXPECT_EQ(text.meta, QStringLiteral("30 Dec 2024, 10:15 AM"));
    EXPECT_EQ(text.notes, QStringLiteral("first line second"));
}

TEST_F(PurchaseListModelTest, ChoosingMarksPayableRowsAndUpdatesOnlyTheRowsItChanges)
{
    PurchaseListModel model(translator);
    // The tester watches the model's signals and structure from here on; with Fatal a violation
    // aborts the program rather than failing one check.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setPurchases({purchaseOf("a", 800, 800, "PAID"), purchaseOf("b", 1000, 400, "PARTIAL"),
                        purchaseOf("c", 250.5, 0, "UNPAID")});
    EXPECT_FALSE(model.data(model.index(1), Qt::CheckStateRole).isValid())
        << "no boxes outside choosing";

    // The spies are attached after the first setPurchases, so the counts below start from zero
    // with a filled model.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setSelection(true, {QStringLiteral("b")});
    EXPECT_EQ(changed.size(), 1) << "every row shows a box now";
    const auto label = [&](int row) {
        return model.data(model.index(row), Qt::AccessibleDescriptionRole).toString();
    };
    EXPECT_EQ(model.data(model.index(1), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(label(1), QStringLiteral("Deselect purchase"));
    EXPECT_EQ(label(2), QStringLiteral("Select purchase"));
    EXPECT_FALSE(model.data(model.index(0), PurchaseListModel::PayableRole).toBool());
    EXPECT_TRUE(model.data(model.index(2), PurchaseListModel::PayableRole).toBool());

    changed.clear();
    // b stays chosen and c joins it, so the one signal spans row 2 alone; its first two arguments
    // are the top and bottom index.
    model.setSelection(true, {QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 2);

    // The same purchases again, one of them now paid: updated where it stands.
    changed.clear();
    // The ids and their order match the rows shown, so no reset comes; b alone differs, at row 1.
    model.setPurchases({purchaseOf("a", 800, 800, "PAID"), purchaseOf("b", 1000, 1000, "PAID"),
                        purchaseOf("c", 250.5, 0, "UNPAID")});
    EXPECT_TRUE(reset.isEmpty());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);

    model.setPurchases({purchaseOf("d", 5, 0, "UNPAID")});
    EXPECT_EQ(reset.size(), 1) << "another page";
    EXPECT_EQ(model.rowCount(), 1);
}

} // namespace
