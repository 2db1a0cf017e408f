/*
 * Checks that the till's cart column mirrors the cart. The test changes the cart through its
 * provider and moves the selection through the keyboard, then reads the outcome back from the
 * column's child widgets. Their object names carry the line ids, so a rename there breaks both
 * reading helpers.
 */
#include "support/till_fixture.h"

#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QLayout>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class TillCartColumnTest : public TillTest
{
protected:
    // The line ids in the order the column shows them.
    QStringList linesShown()
    {
        const auto *lines = till()->findChild<QWidget *>(QStringLiteral("posCartLines"));
        QStringList ids;
        for (int i = 0; i < lines->layout()->count(); ++i) {
            // A layout item without a widget, such as a spacer, gives null here and is skipped.
            // Cutting off the prefix turns "posCartLine_p1" into "p1".
            if (const QWidget *line = lines->layout()->itemAt(i)->widget())
                ids.append(line->objectName().mid(QStringLiteral("posCartLine_").size()));
        }
        return ids;
    }

    bool isMarked(const QString &lineId)
    {
        return till()
            ->findChild<QWidget *>(QStringLiteral("posCartLine_") + lineId)
            ->property("selected")
            .toBool();
    }

    void add(const char *productId)
    {
        CartProductInput product;
        product.productId = QString::fromUtf8(productId);
        product.productName = product.productId;
        product.unitPrice = 5;
        till()->cart().addItem(product);
    }
};

TEST_F(TillCartColumnTest, LinesFollowTheCartsOrderAndOnlyTheSelectedOneIsMarked)
{
    openTill();
    CartProvider &cart = till()->cart();
    for (const char *id : {"p1", "p2", "p3"})
        add(id);
    EXPECT_EQ(linesShown(), cart.lineIds());

    // This copy is taken before the removal, so first.at(2) still names the third line added,
    // although that line is second in the cart afterwards.
    const QStringList first = cart.lineIds();
    cart.removeItem(first.at(1));
    add("p4");
    EXPECT_EQ(linesShown(), cart.lineIds()) << "a removed line goes, a new one joins in place";

    till()->keyboard().enterCart(first.at(2));
    for (const QString &lineId : cart.lineIds())
        EXPECT_EQ(isMarked(lineId), lineId == first.at(2)) << lineId.toStdString();
    till()->keyboard().enterCart(first.at(0));
    EXPECT_TRUE(isMarked(first.at(0)));
    EXPECT_FALSE(isMarked(first.at(2))) << "the mark moves with the selection";
}

} // namespace
