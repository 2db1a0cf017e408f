/*
 * Exercises how open carts are saved as one JSON draft in the preferences and brought back when
 * the cart is reopened. Some tests change a cart, let the delayed write happen with settle() and
 * inspect the stored text; others store a hand-built document first and look at what reopen()
 * makes of it. Both kinds share the fixture's preferences and cart, so the order matters: a draft
 * must be stored before reopening, and a change must settle, or the cart must close, before its
 * draft can be read.
 */
#include "support/cart_fixture.h"
#include "support/error_log_capture.h"

#include "domain/json_reader.h"

#include <cmath>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

const QString kDraftKey = QStringLiteral("pos_cart_draft");

// The carts argument is spliced in as raw JSON, not quoted, so a case can pass "null" or "[3]" to
// get a wrong shape. The saved time is inserted unchecked too, which lets "yesterday" through.
JsonObject draftDocument(const QByteArray &carts, const char *activeCartId = "c1",
                         const QString &savedAt = isoUtcString(kCartEpoch))
{
    return parseJson(R"({"storeId":"s1","savedAt":")" + savedAt.toUtf8() + R"(","activeCartId":")" +
                     activeCartId + R"(","carts":)" + carts + "}")
        .toMap();
}

// The id serves as both line id and product id, and there is no stock key.
QByteArray lineJson(const char *id, double quantity)
{
    return R"({"lineId":")" + QByteArray(id) + R"(","productId":")" + id +
           R"(","productName":"P","unitPrice":2,"quantity":)" + QByteArray::number(quantity) +
           R"(,"unit":"pcs"})";
}

// Lines are comma-separated objects without the surrounding brackets; leaving them out gives an
// empty cart. Label, customer and discount are absent, so a restored cart has to cope without
// them.
QByteArray cartJson(const char *id, const QByteArray &lines = {})
{
    return R"({"id":")" + QByteArray(id) + R"(","createdAt":1000,"items":[)" + lines + "]}";
}

class CartDraftTest : public CartTest
{
protected:
    // Writes straight to the preferences, bypassing the cart, so the document only takes effect at
    // the next reopen().
    void storeDraft(const JsonObject &document)
    {
        preferences.setString(kDraftKey, QString::fromUtf8(toJsonBytes(document)));
    }
};

TEST_F(CartDraftTest, OpenCartsComeBackAfterARestartInTheirTabs)
{
    cart->addItem(productLine("a", 3, 2));
    cart->newCart();
    cart->setDiscount(1); // nothing to discount yet
    cart->newCart();
    cart->addItem(productLine("b", 4, 1));
    cart->addQuickItem(QStringLiteral("Quick sale"), 2.5, 5);
    cart->setDiscount(1.5);
    const QStringList tabs = cart->cartOrder();
    cart->switchCart(tabs[1]);
    const QList<CartSummary> summaries = cart->cartSummaries();
    // items() shows the active cart only, so the third tab is visited to copy its lines and the
    // second is made active again. The draft must then name the second tab as active.
    const QList<CartItem> thirdLines = [&] {
        cart->switchCart(tabs[2]);
        QList<CartItem> lines = cart->items();
        cart->switchCart(tabs[1]);
        return lines;
    }();
    settle();

    const JsonObject document = parseJson(draftText()->toUtf8()).toMap();
    // List equality also compares order, so this pins the sequence in which the keys are written,
    // not just their presence.
    EXPECT_EQ(document.keys(), (QList<JsonValue>{"storeId", "savedAt", "activeCartId", "carts"}));
    EXPECT_EQ(document.value("storeId"), JsonValue("s1"));
    EXPECT_EQ(document.value("savedAt"), JsonValue("2026-03-01T10:00:00.000Z"));
    EXPECT_EQ(document.value("activeCartId"), JsonValue(tabs[1]));
    const JsonObject third = document.value("carts").toArray().at(2).toMap();
    EXPECT_EQ(third.keys(),
              (QList<JsonValue>{"id", "label", "createdAt", "discount", "customerId", "items"}));
    // A quick item has infinite stock, which JSON cannot express as a number. It is stored as null
    // and has to be read back as infinity, as checked after reopening.
    EXPECT_TRUE(third.value("items").toArray().at(1).toMap().value("stock").isNull());

    reopen();
    EXPECT_EQ(cart->cartOrder(), tabs);
    EXPECT_EQ(cart->activeCartId(), tabs[1]);
    EXPECT_EQ(cart->cartSummaries(), summaries);
    cart->switchCart(tabs[2]);
    EXPECT_EQ(cart->items(), thirdLines);
    EXPECT_EQ(cart->discount(), 1.5);
    EXPECT_TRUE(std::isinf(cart->items().last().stock));
    EXPECT_EQ(cart->items().last().productId, std::nullopt);
}

TEST_F(CartDraftTest, ADraftIsWrittenOnceForABurstOfChangesAndOnClosing)
{
    // The spy counts changes to any preference, so an unrelated write in this stretch would fail
    // the test as well.
    QSignalSpy writes(&preferences, &Preferences::changed);
    for (int i = 0; i < 20; ++i)
        cart->addItem(productLine("a", 1));
    EXPECT_EQ(writes.count(), 0);
    settle();
    EXPECT_EQ(writes.count(), 1);

    // A change just before the screen closes is not lost.
    cart->addItem(productLine("b", 1));
    // There is no settle() here on purpose: the new line can only survive if closing the cart
    // writes the pending change.
    reopen();
    // Adding the same product again raises the quantity of its line, so twenty additions give a=20
    // rather than twenty lines.
    EXPECT_EQ(quantitiesOf(cart->items()), QStringList({"a=20", "b=1"}));
}

TEST_F(CartDraftTest, LabelAndCustomerTravelWithTheirCart)
{
    // The second cart holds its discount as a string, which must still be read as the number 0.5.
    storeDraft(draftDocument(
        "[" + cartJson("c1", lineJson("a", 1)) + "," +
        R"({"id":"c2","label":"Table 4","customerId":"cu-7","discount":"0.5","items":[]})" + "]"));
    reopen();
    EXPECT_EQ(cart->label(), std::nullopt);
    cart->switchCart(QStringLiteral("c2"));
    EXPECT_EQ(cart->label(), QStringLiteral("Table 4"));
    EXPECT_EQ(cart->customerId(), QStringLiteral("cu-7"));
    EXPECT_EQ(cart->discount(), 0.5);
    EXPECT_EQ(cart->createdAt(), 1772359200000); // none stored: the time of reading
    // A new cart opened after closing the labelled one must start clean, without inheriting its
    // label or customer.
    cart->closeCart(QStringLiteral("c2"));
    cart->newCart();
    EXPECT_EQ(cart->label(), std::nullopt);
    EXPECT_EQ(cart->customerId(), std::nullopt);
}

// The age limit lies at twelve hours: a draft of 11 h 59 min is restored, one of 12 h 1 s is
// dropped, and one from the future counts as fresh.
TEST_F(CartDraftTest, WhichDraftIsRestored)
{
    const QByteArray twoCarts =
        "[" + cartJson("c1", lineJson("a", 1)) + "," + cartJson("c2", lineJson("b", 2)) + "]";
    const struct
    {
        const char *name;
        JsonObject document;
        QString activeStore;
        QStringList tabs; // empty: nothing restored
        QString active;
        // Tells whether the stored text survives reading. Drafts that are too old, lack a readable
        // time or belong to another store are removed; ones with a malformed body are left in
        // place although nothing is restored.
        bool keptStored;
    } cases[] = {
        {"the active cart as saved", draftDocument(twoCarts, "c2"), "s1", {"c1", "c2"}, "c2", true},
        {"an unknown active cart: the first",
         draftDocument(twoCarts, "zz"),
         "s1",
         {"c1", "c2"},
         "c1",
         true},
        {"saved 11 hours 59 minutes ago",
         draftDocument(twoCarts, "c1", isoUtcString(kCartEpoch - 11h - 59min)),
         "s1",
         {"c1", "c2"},
         "c1",
         true},
        {"saved in the future",
         draftDocument(twoCarts, "c1", isoUtcString(kCartEpoch + 1h)),
         "s1",
         {"c1", "c2"},
         "c1",
         true},
        {"saved 12 hours and a second ago",
         draftDocument(twoCarts, "c1", isoUtcString(kCartEpoch - 12h - 1s)),
         "s1",
         {},
         {},
         false},
        {"without a readable time",
         draftDocument(twoCarts, "c1", "yesterday"),
         "s1",
         {},
         {},
         false},
        {"of another store, as after another shop's sign-in",
         draftDocument(twoCarts),
         "s2",
         {},
         {},
         false},
        {"empty carts only", draftDocument("[" + cartJson("c1") + "]"), "s1", {"c1"}, "c1", true},
        {"a cart without id is left out",
         draftDocument("[" + cartJson("c1", lineJson("a", 1)) + R"(,{"id":null,"items":[]}])"),
         "s1",
         {"c1"},
         "c1",
         true},
        {"four carts, empty ones among them: all four",
         draftDocument("[" + cartJson("c1") + "," + cartJson("c2") + "," + cartJson("c3") + "," +
                           cartJson("c4", lineJson("d", 1)) + "]",
                       "c4"),
         "s1",
         {"c1", "c2", "c3", "c4"},
         "c4",
         true},
        {"the older single-cart form",
         parseJson(R"({"storeId":"s1","savedAt":")" + isoUtcString(kCartEpoch).toUtf8() +
                   R"(","items":[)" + lineJson("a", 3) + "]}")
             .toMap(),
         "s1",
         {"(current)"},
         "(current)",
         true},
        {"a document without carts or lines", draftDocument("null"), "s1", {}, {}, true},
        {"a bad line restores nothing",
         draftDocument(
             "[" +
             cartJson("c1", R"({"lineId":"a","productName":"P","unitPrice":1,"quantity":1})") +
             "]"),
         "s1",
         {},
         {},
         true},
        {"a cart that is not an object", draftDocument("[3]"), "s1", {}, {}, true},
        {"a store id of the wrong kind",
         parseJson(R"({"storeId":5,"savedAt":"2026-03-01T10:00:00Z","carts":[]})").toMap(),
         "s1",
         {},
         {},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        preferences.setString(QStringLiteral("active_store_id"), c.activeStore);
        // The previous cart goes first, because closing one can write its pending draft, which
        // would replace the document stored next.
        cart.reset();
        storeDraft(c.document);
        const QString stored = *draftText();
        reopen();
        QStringList tabs = cart->cartOrder();
        tabs.replaceInStrings(cart->activeCartId(), QStringLiteral("(current)"));
        // Even when nothing is restored there is one cart, and it is empty.
        if (c.tabs.isEmpty()) {
            EXPECT_EQ(cart->cartCount(), 1);
            EXPECT_TRUE(cart->isCounterEmpty());
        } else {
            EXPECT_EQ(cart->cartOrder().size(), c.tabs.size());
            // The older form carries no cart id, so the id cannot be known beforehand and only the
            // number of tabs is compared.
            if (c.active != u"(current)") {
                EXPECT_EQ(cart->cartOrder(), c.tabs);
                EXPECT_EQ(cart->activeCartId(), c.active);
            }
        }
        EXPECT_EQ(draftText(), c.keptStored ? std::optional(stored) : std::nullopt);
    }
}

TEST_F(CartDraftTest, TheOlderFormBecomesTheCurrentCart)
{
    // Lines and discount sit at the top level here, and the saved time is one hour before the test
    // clock, well within the age limit.
    storeDraft(
        parseJson(R"({"storeId":"s1","savedAt":"2026-03-01T09:00:00Z","discount":1,"items":[)" +
                  lineJson("a", 3) + "]}")
            .toMap());
    reopen();
    EXPECT_EQ(cart->cartOrder(), QStringList({cart->activeCartId()}));
    EXPECT_EQ(quantitiesOf(cart->items()), QStringList({"a=3"}));
    EXPECT_EQ(cart->discount(), 1);
}

TEST_F(CartDraftTest, AnUnreadableDraftStaysUntilTheNextChange)
{
    preferences.setString(kDraftKey, QStringLiteral("{not json"));
    // Capturing starts before reopening so that anything logged while the draft is read is
    // included.
    const ErrorLogCapture log;
    reopen();
    settle();
    // Settling after the reopen shows that starting with an empty cart does not by itself schedule
    // a write over the stored text.
    EXPECT_EQ(draftText(), QStringLiteral("{not json"));
    EXPECT_TRUE(log.lines().filter(u"CartProvider").isEmpty())
        << "an unreadable draft is not reported";
    cart->addItem(productLine("a", 1));
    settle();
    EXPECT_TRUE(parseJson(draftText()->toUtf8()).isMap());
}

TEST_F(CartDraftTest, TheDraftFollowsWhetherAnyCartHasLines)
{
    cart->addItem(productLine("a", 1));
    settle();
    ASSERT_TRUE(draftText());

    // Created after the first draft has settled, so only later writes are counted.
    QSignalSpy writes(&preferences, &Preferences::changed);
    // The tax mode is not among the draft's keys, so changing it must not cause a write.
    cart->setTaxMode(TaxMode::inclusive);
    settle();
    EXPECT_EQ(writes.count(), 0);

    cart->newCart();
    // The new cart is the active one, so the first must be selected again before its line can be
    // removed.
    cart->switchCart(cart->cartOrder().first());
    cart->removeItem(QStringLiteral("a"));
    settle();
    EXPECT_EQ(cart->cartCount(), 2);
    // Two carts are still open, but neither has lines, so the draft is removed instead of being
    // saved with empty carts.
    EXPECT_EQ(draftText(), std::nullopt);

    cart->addItem(productLine("a", 1));
    // The reset comes while the addition is still waiting to be written; that delayed write must
    // not bring a draft back.
    cart->resetAllCarts();
    settle();
    EXPECT_EQ(draftText(), std::nullopt);
}

} // namespace
