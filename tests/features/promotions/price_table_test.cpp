/*
 * Tests how a price table keeps its rows: updated in place while their shape string stays the
 * same, made again when it changes, with typed text and focus carried over. `ListedProducts`
 * supplies the rows and counts how often they are made and updated, and the tests change its list
 * or loading flag and then call `refresh`. Table and rows refer to each other, so `SetUp` links
 * them before the first rows are made.
 */
#include "core/i18n/translator.h"
#include "features/promotions/widgets/price_entry.h"
#include "features/promotions/widgets/price_table.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

Product productNamed(const char *id)
{
    Product product;
    product.id = QString::fromLatin1(id);
    product.name = product.id;
    return product;
}

// A list of products, each row a frame holding its price input and a label the update writes.
class ListedProducts : public PriceRows
{
public:
    QList<Product> products{productNamed("a"), productNamed("b")};
    bool loading = false;
    // Set by the fixture, because the table takes the rows in its constructor and so cannot exist
    // before them.
    PriceTable *table = nullptr;
    QHash<QString, QPointer<QLabel>> figures;
    int made = 0;
    int updated = 0;

    LoadState rowsLoadState() override { return {.loading = loading}; }
    QList<Product> listedRows() const override { return products; }
    // Products a and b give "|a|b", and "loading|a|b" while loading, so a change of either the ids
    // or the flag changes the shape.
    QString rowsShape() const override
    {
        QStringList ids{loading ? QStringLiteral("loading") : QString()};
        for (const Product &product : products)
            ids << product.id;
        return ids.join(u'|');
    }
    QWidget *tableHeader() override { return new QLabel(QStringLiteral("header")); }
    QWidget *makeRow(const Product &product, bool) override
    {
        ++made;
        auto *frame = new QWidget;
        auto *line = new QVBoxLayout(frame);
        // The input comes from the table, which can thus hand typed text on to the next input for
        // the same product.
        PriceEntry *input = table->priceInput(product.id, QStringLiteral("1"));
        input->setObjectName(QStringLiteral("price_") + product.id);
        line->addWidget(input);
        auto *figure = new QLabel;
        line->addWidget(figure);
        figures.insert(product.id, figure);
        return frame;
    }
    void updateRow(const Product &product) override
    {
        ++updated;
        // Needs a label from `makeRow` that `forgetRows` has not dropped; otherwise the pointer is
        // null.
        figures.value(product.id)->setText(QString::number(updated));
    }
    void forgetRows() override { figures.clear(); }
};

class PriceTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows.table = &table;
        window.resize(400, 400);
        (new QVBoxLayout(&window))->addWidget(&table);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        table.setTable(true);
    }

    PriceEntry *input(const char *id)
    {
        return table.findChild<PriceEntry *>(QStringLiteral("price_") + QString::fromLatin1(id));
    }

    const Translator translator;
    ListedProducts rows;
    QWidget window;
    // Declared last: it is built from the members above and destroyed first, so it leaves `window`
    // before that deletes its children, and this one is not on the heap.
    PriceTable table{rows, translator, QStringLiteral("$")};
};

TEST_F(PriceTableTest, RowsUpdateInPlaceUntilTheirShapeChanges)
{
    ASSERT_EQ(rows.made, 2);
    QLabel *figure = rows.figures.value(QStringLiteral("a"));
    const int updated = rows.updated;
    table.refresh();
    EXPECT_EQ(rows.made, 2) << "the same shape makes no row again";
    EXPECT_EQ(rows.updated, updated + 2);
    EXPECT_EQ(rows.figures.value(QStringLiteral("a")), figure);

    rows.products.append(productNamed("c"));
    table.refresh();
    // The two first rows plus three new ones make 5.
    EXPECT_EQ(rows.made, 5) << "another row makes them all again";
    EXPECT_NE(input("c"), nullptr);

    rows.loading = true;
    table.refresh();
    EXPECT_EQ(input("a"), nullptr) << "the load's stand-in shows instead of the rows";
    EXPECT_NE(table.findChild<QWidget *>(QStringLiteral("priceTableStandIn")), nullptr);
}

TEST_F(PriceTableTest, TypedTextAndTheKeyboardSurviveARemake)
{
    PriceEntry *typed = input("b");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->text(), QStringLiteral("1"))
        << "an untyped input starts with its initial text";
    typed->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed->hasFocus(); }, 1000));
    QTest::keyClicks(typed, QStringLiteral("25"));
    // Between the 2 and the 5 of "125", so a cursor put at either end after the remake would be
    // noticed.
    typed->setCursorPosition(2);

    // Moves b from second to third place, so its text must be found by product and not by
    // position.
    rows.products.prepend(productNamed("z"));
    table.refresh();
    PriceEntry *again = input("b");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, typed);
    EXPECT_EQ(again->text(), QStringLiteral("125"));
    EXPECT_EQ(table.typedText(QStringLiteral("b")), QStringLiteral("125"));
    EXPECT_TRUE(again->hasFocus());
    EXPECT_EQ(again->cursorPosition(), 2);

    table.forgetTexts();
    // The shape has not changed, so `refresh` would keep the present inputs; only a remake shows
    // that the text is forgotten.
    table.remake();
    EXPECT_EQ(input("b")->text(), QStringLiteral("1"));
}

} // namespace
