/*
 * Leaves the new-purchase form by four different ways and checks when it asks first. The ways are
 * kept as a list of named actions, so one test body runs over them with the answer to the question
 * armed beforehand. A form with products and a note must ask, and stays the same object if the
 * user keeps on; one with just a payment status chosen goes without a question. The last test
 * opens the form with products named in the route and saves it by the page action, which leads
 * back to the screen it was opened from.
 */
#include "core/keyboard/page_actions.h"
#include "core/layout/app_layout.h"
#include "core/router/return_to_navigation.h"
#include "core/widgets/modal_sheet.h"
#include "features/inventory/screens/inventory_screen.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/screens/purchase_new_screen.h"
#include "support/await.h"
#include "support/catalog_products.h"

#include "purchase_screens_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

// The new-purchase form of a shop with three products, left by every way the program offers.
class PurchaseFormRoadsTest : public PurchaseScreensTest
{
protected:
    PurchaseFormRoadsTest()
    {
        JsonArray products;
        // The lookup by id is copied into the handler below, because this local is gone by the
        // time a request arrives.
        QHash<QString, QByteArray> byId;
        for (const Product &product : {tillProduct("p1", "Basmati Rice 5 kg", "890001", 90, 12),
                                       tillProduct("p2", "Red Lentils 1 kg", "890002", 120, 4),
                                       tillProduct("p3", "Green Tea 100 g", "890003", 80, 9)}) {
            products.append(product.toJson());
            byId.insert(product.id, toJsonBytes(product.toJson()));
        }
        const JsonObject page{
            {"changed", products},
            {"deletedIds", JsonArray()},
            {"cursor", JsonObject{{"updatedAt", "2025-01-01T00:00:00Z"}, {"id", "c"}}},
            {"hasMore", false}};
        backend.on("GET", "/products/sync", FakeResponse::json(toJsonBytes(page)));
        backend.on("GET", "/suppliers", FakeResponse::json("[]"));
        backend.on("GET", "/stock-purchases/vendors", FakeResponse::json("[]"));
        backend.on("GET", "/stock-purchases/duplicate-invoice", FakeResponse::json("null"));
        // Before the device's copy has arrived the form asks the backend.
        backend.on("GET", "/products/:id", [byId](const fake::RecordedRequest &request) {
            // value gives an empty array for an id it does not hold, so an unknown product such as
            // gone is answered with 404.
            const QByteArray found = byId.value(request.pathParams.value(QStringLiteral("id")));
            return found.isEmpty() ? FakeResponse::json("null", 404) : FakeResponse::json(found);
        });
    }

    PurchaseNewScreen &form() { return *root->findChild<PurchaseNewScreen *>(); }

    // A form holding two products and a note.
    PurchaseNewScreen &openDirtyForm()
    {
        // A fresh form: the one on screen (dirty from an earlier case) is given up first.
        if (root)
            app().router().go(u"/home", Router::Leave::asked);
        PurchaseNewScreen &screen = openAt<PurchaseNewScreen>(QStringLiteral("/purchases/new"));
        click("purchaseAddItem");
        if (!QTest::qWaitFor([&] { return find("pickProduct_p2"); }, 5000))
            throw std::runtime_error("no picker");
        click("pickProduct_p1");
        click("pickProduct_p2");
        click("pickerAddSelected");
        // Both conditions matter: the lines may arrive while the picker is still up, and a road
        // taken then would meet the sheet before the form.
        if (!QTest::qWaitFor([&] { return screen.provider().lines().size() == 2 && !openSheet(); },
                             3000))
            throw std::runtime_error("the picker did not close");
        auto *notes = root->findChild<QPlainTextEdit *>(QStringLiteral("purchaseNotes"));
        notes->setPlainText(QStringLiteral("second floor"));
        return screen;
    }

    ModalSheet *openSheet()
    {
        for (ModalSheet *sheet : root->findChildren<ModalSheet *>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    struct Road
    {
        const char *name;
        std::function<void()> take;
    };

    // The actions capture this fixture, so the list must not outlive the test. The shell's back is
    // a coroutine and is awaited to its end, which is why the answer has to be armed before the
    // road is taken.
    QList<Road> roads()
    {
        return {
            {"the header's back", [this] { click("pageBack"); }},
            {"the shell's back", [this] { await(root->findChild<AppLayout *>()->handleBack()); }},
            {"a route change", [this] { app().router().go(u"/home"); }},
            {"closing the window", [this] { root->close(); }},
        };
    }

    // Two signs are needed: closing hides the window, while the other roads change the location.
    bool stillOnForm() { return root->isVisible() && location().startsWith(u"/purchases/new"); }
};

TEST_F(PurchaseFormRoadsTest, EveryWayOffADirtyFormAsksAndKeepingOnKeepsEveryLine)
{
    PurchaseNewScreen &screen = openDirtyForm();
    ASSERT_EQ(screen.provider().lines().size(), 2);
    for (const Road &road : roads()) {
        SCOPED_TRACE(road.name);
        // false answers the question with staying, true with leaving.
        answerNextQuestion(false);
        road.take();
        QCoreApplication::processEvents();
        EXPECT_TRUE(wasAsked());
        EXPECT_TRUE(stillOnForm());
        // Comparing addresses tells a form that stayed from one rebuilt with the same content.
        EXPECT_EQ(&form(), &screen) << "the same form, not a new one";
        EXPECT_EQ(screen.provider().lines().size(), 2);
        EXPECT_EQ(screen.provider().notes(), QStringLiteral("second floor"));
    }
    // Discarding: the form goes, by every road.
    for (const Road &road : roads()) {
        SCOPED_TRACE(road.name);
        // Each round needs a form of its own, since the round before left it or closed the window.
        openDirtyForm();
        answerNextQuestion(true);
        road.take();
        EXPECT_TRUE(wasAsked());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !stillOnForm(); }, 3000));
    }
}

TEST_F(PurchaseFormRoadsTest, AFormWithOnlyItsDateOrStatusChangedIsLeftWithoutAQuestion)
{
    for (const Road &road : roads()) {
        SCOPED_TRACE(road.name);
        openAt<PurchaseNewScreen>(QStringLiteral("/purchases/new"));
        click("payStatus_UNPAID");
        // Should a question come up against expectation, this answer keeps the form in place and
        // the wait below fails, so the mistake cannot pass unnoticed.
        answerNextQuestion(false);
        road.take();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !stillOnForm(); }, 3000));
        EXPECT_FALSE(wasAsked());
    }
}

TEST_F(PurchaseFormRoadsTest, SavedByItsKeyTheFormGoesBackWhereItWasOpenedFrom)
{
    openAt<InventoryScreen>(QStringLiteral("/inventory"));
    // The inventory's stock dialog opens the form this way.
    ReturnToNavigation::goWithReturn(app().router(), u"/purchases/new?productId=p3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->findChild<PurchaseNewScreen *>(); }, 5000));
    // The product arrives after the form has opened, so the line stands empty at first;
    // takenProductIds fills when the line has its product.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !form().provider().takenProductIds().isEmpty(); }, 5000));
    const PurchaseFormLine line = form().provider().lines().first();
    EXPECT_EQ(line.productId, QStringLiteral("p3"));
    EXPECT_EQ(line.quantityText, QStringLiteral("1")) << "one of the product asked for";

    // run reports that the page has a save action, not that something was saved: it is true again
    // below, where nothing is sent.
    ASSERT_TRUE(PageActions::run(PageActionKind::save));
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/inventory"; }, 5000));
    EXPECT_TRUE(toastShown(tr("purchases.createSuccess")));
    EXPECT_EQ(backend.requestsTo("POST", QStringLiteral("/stock-purchases")).size(), 1);

    // With nothing to save the key does nothing, and an unknown product is said to be so.
    openAt<PurchaseNewScreen>(QStringLiteral("/purchases/new?productIds=p1,gone,p2"));
    // Of three ids two are taken, as gone gets the 404; p1 is added first and p2 then goes above
    // it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form().provider().takenProductIds().size() == 2; }, 5000));
    EXPECT_EQ(form().provider().lines().first().productId, QStringLiteral("p2"))
        << "the later id on top";
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastShown(tr("purchases.productNotFound")); }, 3000));
    ASSERT_TRUE(PageActions::run(PageActionKind::save));
    QCoreApplication::processEvents();
    // The count still holds the one POST of the first save. productIds leaves the quantities
    // blank, unlike productId, which filled in 1.
    EXPECT_EQ(backend.requestsTo("POST", QStringLiteral("/stock-purchases")).size(), 1)
        << "no quantities, nothing to save";
    EXPECT_TRUE(stillOnForm());
}

} // namespace
