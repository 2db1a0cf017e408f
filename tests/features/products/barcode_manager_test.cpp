/*
 * Drives the barcode section of the product edit page through its visible controls and checks both
 * the requests it sends and what it shows afterwards. A fixture opens the page on a fake backend
 * whose handlers share one list with it; adds, deletes and changes of primary alter that list, and
 * the section loads it again. Tests open the product first, click and type by object name, wait
 * for the section to be idle, then read the last request body or the newest toast. Typed,
 * generated and scanned codes are covered, as are edits, deletes and the layout in two languages.
 */
#include "features/products/widgets/barcode_manager.h"

#include "core/i18n/translator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/barcode_scanner_sheet.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/toast_stack.h"
#include "features/products/providers/barcode_manager_provider.h"
#include "features/products/screens/product_edit_screen.h"
#include "features/products/widgets/print_sticker_dialog.h"
#include "features/products/widgets/product_form.h"
#include "support/catalog_products.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/startup_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

// Builds one barcode as the backend would send it, tied to product p1 and store s1.
JsonObject barcodeJson(const char *id, const char *code, bool primary, bool generated,
                       const char *label = nullptr)
{
    JsonObject json{{QStringLiteral("id"), QString::fromLatin1(id)},
                    {QStringLiteral("productId"), QStringLiteral("p1")},
                    {QStringLiteral("storeId"), QStringLiteral("s1")},
                    {QStringLiteral("barcode"), QString::fromLatin1(code)},
                    {QStringLiteral("isPrimary"), primary},
                    {QStringLiteral("isGenerated"), generated},
                    {QStringLiteral("createdAt"), QStringLiteral("2025-01-01T00:00:00Z")}};
    // The key is present even without a label, with null as its value.
    json.insert(QStringLiteral("label"),
                label ? JsonValue(QString::fromLatin1(label)) : JsonValue(nullptr));
    return json;
}

// An owner edits product "p1" against a backend that keeps the product's barcode list and applies
// what it is sent: the requests are checked, and every reload shows the backend's list.
class BarcodeManagerTest : public StartupTest
{
protected:
    // Must run first in a test: it fills the backend's list, registers the product's routes,
    // starts the app and leaves screen and manager pointing into the opened page. customBarcode
    // decides whether the section offers typing and scanning or only generating.
    void openProduct(bool customBarcode, QList<JsonObject> barcodes)
    {
        {
            // The handlers below take the same mutex, so the block gives it up before the app
            // starts and sends requests; held any longer, it would keep them from answering.
            QMutexLocker lock(&mutex);
            list = std::move(barcodes);
        }
        Product tea = catalogProduct("p1", "Black Tea", "8901234567817");
        tea.sellingPrice = 245;
        tea.isCustomBarcode = customBarcode;
        backend.on("GET", "/products/:id", FakeResponse::json(toJsonBytes(tea.toJson())));
        // A save is answered with the same product whatever was sent, so tests look at the request
        // body and not at the answer.
        backend.on("PUT", "/products/:id", FakeResponse::json(toJsonBytes(tea.toJson())));
        backend.on("GET", "/products/:id/barcodes", [this](const RecordedRequest &) {
            QMutexLocker lock(&mutex);
            JsonArray answer;
            for (const JsonObject &each : std::as_const(list))
                answer.append(each);
            return FakeResponse::json(toJsonBytes(answer));
        });
        backend.on("POST", "/products/:id/barcodes", [this](const RecordedRequest &request) {
            const JsonObject body = parseJson(request.body).toMap();
            QMutexLocker lock(&mutex);
            // A generated code gets a fixed value and a typed one is copied from the body. The id
            // is b-new either way, so a test can add one barcode before ids repeat.
            const bool generated = body.value(QLatin1String("autoGenerate")).toBool();
            // Primary only if the list was empty. The isPrimary that was sent is not read, which
            // lets a test tell the backend's list from the section's own request.
            JsonObject added =
                barcodeJson("b-new", generated ? "2000000000017" : "x", list.isEmpty(), generated);
            if (!generated)
                added.insert(QStringLiteral("barcode"), body.value(QLatin1String("barcode")));
            list.append(added);
            return FakeResponse::json(toJsonBytes(added), 201);
        });
        backend.on("PATCH", "/products/:id/barcodes/:barcodeId",
                   [this](const RecordedRequest &request) {
                       const JsonObject body = parseJson(request.body).toMap();
                       QMutexLocker lock(&mutex);
                       const QString id = request.pathParams.value(QStringLiteral("barcodeId"));
                       JsonObject changed;
                       // Only a change of primary is applied: each entry gets the flag by whether
                       // its id matches, so making b-new primary also clears b1. A new label or
                       // code is not stored, and tests for those read the request instead.
                       for (JsonObject &each : list) {
                           const bool match = each.value(QLatin1String("id")).toString() == id;
                           if (body.value(QLatin1String("isPrimary")).toBool())
                               each.insert(QStringLiteral("isPrimary"), match);
                           // Copied after the flag is set, so the answer carries the new state. An
                           // unknown id leaves it an empty object.
                           if (match)
                               changed = each;
                       }
                       return FakeResponse::json(toJsonBytes(changed));
                   });
        backend.on("DELETE", "/products/:id/barcodes/:barcodeId",
                   [this](const RecordedRequest &request) {
                       QMutexLocker lock(&mutex);
                       const QString id = request.pathParams.value(QStringLiteral("barcodeId"));
                       // An id that is not in the list removes nothing and is still answered with
                       // success.
                       list.removeIf([&](const JsonObject &each) {
                           return each.value(QLatin1String("id")).toString() == id;
                       });
                       return FakeResponse::json(R"({"success":true})");
                   });
        // The session has to be stored before the start, so that the app finds it and the edit
        // route can open.
        saveOwnerSession();
        start();
        root->resize(1280, 720);
        root->show();
        app().router().go(QStringLiteral("/products/p1/edit"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Both are looked up again on each try, since the page may not exist yet when the
                // wait begins. It ends once the barcodes have loaded, not merely when the section
                // appears.
                screen = root->findChild<ProductEditScreen *>();
                manager = screen ? screen->findChild<BarcodeManager *>() : nullptr;
                return manager && !manager->provider().isLoading();
            },
            5000));
        waitForSettledLayout(*root);
    }

    // Searches below root at once, without waiting. The result may be null or a hidden widget, and
    // tests use the difference: null means the control is not there, hidden means it exists but is
    // not on show. An empty name looks by type alone.
    template <typename T = QWidget>
    T *find(const QString &name)
    {
        return shownOrNewestChild<T>(*root, name);
    }

    // A panel that just opened shows its controls on the event loop's next turn.
    template <typename T = QWidget>
    T *shown(const QString &name)
    {
        // After a timeout the test is marked failed, but the last widget found is still returned,
        // possibly null, so a caller that goes on to use it has to check.
        T *widget = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                widget = find<T>(name);
                return widget && widget->isVisible();
            },
            3000))
            << name.toStdString();
        // A control shown this turn may not have its place yet: a click would land elsewhere.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return widget;
    }

    // Waits for the control, then sends a real mouse press and release to its middle. A control
    // that is covered or moved would therefore miss the click, which a direct call to its click
    // method would hide.
    void click(const QString &name)
    {
        QWidget *widget = shown(name);
        ASSERT_TRUE(widget) << name.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // Waits for the list to show `count` barcodes after the backend's answer.
    void waitForCount(int count)
    {
        // The number alone is not enough: the provider must also be idle, or the next click could
        // come while a request is still being handled.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto *chip = find<QLabel>(QStringLiteral("barcodeCount"));
                return chip && chip->text() == QString::number(count) &&
                       !manager->provider().isBusy();
            },
            5000));
        waitForSettledLayout(*root);
    }

    // Call only once such a request has arrived, because last() needs a list that is not empty.
    JsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        return parseJson(backend.requestsTo(method, path).last().body).toMap();
    }

    // The stack lists its toasts newest first.
    QString newestToast() const
    {
        // Gives empty text when there is no stack or no toast, so it can be polled before the
        // first one appears.
        ToastStack *stack = AppToast::stack();
        return stack && !stack->toasts().isEmpty() ? stack->toasts().first().message : QString();
    }

    // Asks the running app's translator, so the expected wording follows the language in use.
    QString tr(const char *key) { return context().translator->tr(QString::fromLatin1(key)); }

    // Finds the sheet by type, as no name is given. The result can be null after a timeout, so
    // callers assert it.
    BarcodeScannerSheet *waitForScanner()
    {
        BarcodeScannerSheet *sheet = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (sheet = find<BarcodeScannerSheet>({})) && sheet->isVisible(); }, 3000));
        return sheet;
    }

    // Guards list, which the test fills and the backend's handlers read and change.
    QMutex mutex;
    QList<JsonObject> list;
    // Neither pointer owns its widget: openProduct finds both below root, and they hold only while
    // that page is open.
    ProductEditScreen *screen = nullptr;
    BarcodeManager *manager = nullptr;
};

TEST_F(BarcodeManagerTest, AFirstBarcodeIsTypedTrimmedAndSentWithoutPrimaryOrBlankLabel)
{
    openProduct(false, {});
    EXPECT_TRUE(find(QStringLiteral("barcodesEmpty"))->isVisible());
    EXPECT_EQ(find<QLabel>(QStringLiteral("barcodeCount"))->text(), QStringLiteral("0"));
    click(QStringLiteral("barcodeAdd"));
    // With no barcode yet there is nothing to choose between, so the primary box stays hidden.
    EXPECT_FALSE(find(QStringLiteral("barcodeMakePrimary"))->isVisible());
    // The draft is still empty: the section answers with an error toast and keeps the panel open
    // for the typing that follows.
    click(QStringLiteral("barcodeDraftSubmit"));
    EXPECT_EQ(newestToast(), tr("barcode.errorEmpty"));
    // Only the outer blanks are cut: letters and the hyphen must reach the backend unchanged.
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("barcodeDraftInput")),
                     QStringLiteral("  Abc-4006381333931 "));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("barcodeDraftLabel")), QStringLiteral("   "));
    click(QStringLiteral("barcodeDraftSubmit"));
    waitForCount(1);
    const JsonObject body = lastBody("POST", QStringLiteral("/products/p1/barcodes"));
    EXPECT_EQ(body.value(QLatin1String("barcode")), JsonValue("Abc-4006381333931"));
    // The section does not claim primary for a first barcode; the fake backend grants it because
    // its list was empty.
    EXPECT_EQ(body.value(QLatin1String("isPrimary")), JsonValue(false));
    // Three blanks trim to nothing, and an empty label on a new barcode is left out rather than
    // sent.
    EXPECT_FALSE(body.contains(QLatin1String("label")));
    EXPECT_FALSE(body.contains(QLatin1String("autoGenerate")));
    EXPECT_EQ(newestToast(), tr("barcode.added"));
    EXPECT_FALSE(find(QStringLiteral("barcodeAddPanel"))->isVisible());
    EXPECT_TRUE(find(QStringLiteral("barcodeAdd"))->isVisible());
}

TEST_F(BarcodeManagerTest, ThePrimaryGoesOnlyAsTheLastOneAndAStarMakesAnotherPrimary)
{
    openProduct(false, {barcodeJson("b1", "8901234567817", true, false)});
    // While it is the only barcode, even the primary one offers delete. Once a second exists, the
    // button moves to the one that is not primary, as checked further down.
    EXPECT_TRUE(find(QStringLiteral("barcodeDelete_b1")));
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("barcodeStar_b1"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("barcodePrint_b1"))) << "a typed code has no sticker";
    click(QStringLiteral("barcodeAdd"));
    EXPECT_TRUE(find(QStringLiteral("barcodeMakePrimary"))->isVisible());
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("barcodeDraftInput")), QStringLiteral("42"));
    // A click on the box's words (its middle may lie past them in a wide column).
    shown<QCheckBox>(QStringLiteral("barcodeMakePrimary"))->click();
    click(QStringLiteral("barcodeDraftSubmit"));
    waitForCount(2);
    EXPECT_EQ(
        lastBody("POST", QStringLiteral("/products/p1/barcodes")).value(QLatin1String("isPrimary")),
        JsonValue(true));
    // The fake backend keeps the first one primary: the list shows what the backend says.
    EXPECT_FALSE(find(QStringLiteral("barcodeDelete_b1")));
    EXPECT_TRUE(find(QStringLiteral("barcodeDelete_b-new")));

    click(QStringLiteral("barcodeStar_b-new"));
    // The delete button coming back on b1 shows that the reloaded list no longer has it as
    // primary.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return find(QStringLiteral("barcodeDelete_b1")) != nullptr; }, 5000));
    EXPECT_EQ(lastBody("PATCH", QStringLiteral("/products/p1/barcodes/b-new")),
              JsonObject({{QStringLiteral("isPrimary"), true}}));
    EXPECT_EQ(newestToast(), tr("barcode.primarySet"));
    // Saving the form afterwards keeps the new primary barcode as the product's own.
    waitForSettledLayout(*root);
    click(QStringLiteral("productSave"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !backend.requestsTo("PUT", QStringLiteral("/products/p1")).isEmpty(); },
        5000));
    // The product was loaded with 8901234567817, so 42 can only come from the barcode that was
    // just made primary.
    EXPECT_EQ(lastBody("PUT", QStringLiteral("/products/p1")).value(QLatin1String("barcode")),
              JsonValue("42"));
}

TEST_F(BarcodeManagerTest, ACustomBarcodeProductOnlyGeneratesAndPrintsEveryCode)
{
    openProduct(true, {barcodeJson("b1", "2000000000010", true, true, "Shelf")});
    // A product with custom barcodes shows a badge, and the buttons for typing and scanning are
    // not merely hidden but absent.
    EXPECT_TRUE(find(QStringLiteral("barcodeCustomBadge"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("barcodeAdd")));
    EXPECT_FALSE(find(QStringLiteral("barcodeScan")));
    click(QStringLiteral("barcodeGenerate"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("barcodeGenerateNote"))->text(),
              tr("barcode.autoGenerateNote"));
    EXPECT_FALSE(find(QStringLiteral("barcodeDraftInput"))->isVisible());
    // Nothing was typed, yet this submit is accepted: the request asks the backend to choose the
    // code and must carry no barcode of its own.
    click(QStringLiteral("barcodeDraftSubmit"));
    waitForCount(2);
    const JsonObject body = lastBody("POST", QStringLiteral("/products/p1/barcodes"));
    EXPECT_EQ(body.value(QLatin1String("autoGenerate")), JsonValue(true));
    EXPECT_FALSE(body.contains(QLatin1String("barcode")));
    EXPECT_EQ(newestToast(), tr("barcode.generated"));
    // Both codes are generated, the one from the start and the one just added, so both rows offer
    // a sticker.
    EXPECT_TRUE(find(QStringLiteral("barcodePrint_b1")));
    EXPECT_TRUE(find(QStringLiteral("barcodePrint_b-new")));
    click(QStringLiteral("barcodeEdit_b1"));
    EXPECT_TRUE(find(QStringLiteral("barcodeEditFixed")));
    EXPECT_FALSE(find(QStringLiteral("barcodeEditInput")));
    // The code of b1 is fixed, which leaves the label as the field to edit. Focus arrives on a
    // later event loop turn, so the picture waits for it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return root->focusWidget() == find(QStringLiteral("barcodeEditLabel")); }, 3000));
    saveCheckedPicture(*root, QStringLiteral("barcode-manager-custom-1280.png"));

    // The sticker of a code shows the product's name and price.
    click(QStringLiteral("barcodeEditCancel"));
    // The edit row must be gone before the print button of the same barcode is clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find(QStringLiteral("barcodeEditRow")); }, 3000));
    click(QStringLiteral("barcodePrint_b1"));
    PrintStickerDialog *sticker = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (sticker = find<PrintStickerDialog>({})) != nullptr; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sticker->isVisible(); }, 3000));
}

TEST_F(BarcodeManagerTest, EditsSendOnlyWhatChangedTrimmedAndAnEmptiedLabelClears)
{
    openProduct(false, {barcodeJson("b1", "8901234567817", true, false),
                        barcodeJson("b2", "2000000000010", false, true, "Carton")});
    EXPECT_FALSE(find(QStringLiteral("barcodePrint_b1")));
    EXPECT_TRUE(find(QStringLiteral("barcodePrint_b2"))) << "generated codes print";
    click(QStringLiteral("barcodeEdit_b2"));
    EXPECT_TRUE(find(QStringLiteral("barcodeEditFixed"))) << "a generated code keeps its value";
    click(QStringLiteral("barcodeEditSave"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find(QStringLiteral("barcodeEditRow")); }, 3000))
        << "nothing changed: the row closes";
    // Looking for a missing PATCH right after the click could pass while one was still on its way,
    // so a marker request goes first.
    sendMarkerRequest(*context().api);
    EXPECT_TRUE(backend.requestsTo("PATCH", QStringLiteral("/products/p1/barcodes/b2")).isEmpty());

    click(QStringLiteral("barcodeEdit_b2"));
    auto *label = shown<QLineEdit>(QStringLiteral("barcodeEditLabel"));
    // With all selected, the typed blanks replace "Carton" instead of being added to it.
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("  "));
    click(QStringLiteral("barcodeEditSave"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !backend.requestsTo("PATCH", QStringLiteral("/products/p1/barcodes/b2"))
                        .isEmpty();
        },
        5000));
    // An emptied label is sent as empty text, unlike in an add, where it is left out: here a
    // missing key means unchanged. The code was not touched and so is not in the body.
    EXPECT_EQ(lastBody("PATCH", QStringLiteral("/products/p1/barcodes/b2")),
              JsonObject({{QStringLiteral("label"), QString()}}));

    // The count was 2 all along; what this waits for is the provider being idle and the layout at
    // rest.
    waitForCount(2);
    click(QStringLiteral("barcodeEdit_b1"));
    auto *code = shown<QLineEdit>(QStringLiteral("barcodeEditInput"));
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral(" 89012-X "));
    click(QStringLiteral("barcodeEditSave"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !backend.requestsTo("PATCH", QStringLiteral("/products/p1/barcodes/b1"))
                        .isEmpty();
        },
        5000));
    // A typed code can be edited: " 89012-X " loses its outer blanks, and the untouched label
    // stays out of the body.
    EXPECT_EQ(lastBody("PATCH", QStringLiteral("/products/p1/barcodes/b1")),
              JsonObject({{QStringLiteral("barcode"), QStringLiteral("89012-X")}}));
}

TEST_F(BarcodeManagerTest, AScannedCodeFillsTheInputAndSendsNothing)
{
    openProduct(false, {barcodeJson("b1", "8901234567817", true, false)});
    click(QStringLiteral("barcodeScan"));
    BarcodeScannerSheet *sheet = waitForScanner();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(QTest::qWaitFor([&] { return layoutFaults(*root).isEmpty(); }, 3000));
    saveCheckedPicture(*root, QStringLiteral("barcode-scanner-sheet-1280.png"));
    click(QStringLiteral("barcodeScannerCancel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find<BarcodeScannerSheet>({}); }, 3000));
    // Cancelling the scan leaves the add panel open with an empty input, ready for typing.
    EXPECT_TRUE(find(QStringLiteral("barcodeAddPanel"))->isVisible());
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("barcodeDraftInput"))->text().isEmpty());

    click(QStringLiteral("barcodeDraftScan"));
    sheet = waitForScanner();
    ASSERT_TRUE(sheet);
    // Text typed into the sheet's entry and ended with Return plays the part of a scan. The outer
    // blanks must be gone when the code reaches the draft.
    QTest::keyClicks(sheet->entry(), QStringLiteral(" 4006381333931 "));
    QTest::keyClick(sheet->entry(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return find<QLineEdit>(QStringLiteral("barcodeDraftInput"))->text() == u"4006381333931";
        },
        3000));
    // The edit row takes a scanned code the same way.
    click(QStringLiteral("barcodeEdit_b1"));
    click(QStringLiteral("barcodeEditScan"));
    sheet = waitForScanner();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->entry(), QStringLiteral("777"));
    QTest::keyClick(sheet->entry(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto *input = find<QLineEdit>(QStringLiteral("barcodeEditInput"));
            return input && input->text() == u"777";
        },
        3000));
    // Both scans only filled inputs and nothing was submitted, so after the marker there must be
    // neither a POST nor a PATCH.
    sendMarkerRequest(*context().api);
    EXPECT_TRUE(backend.requestsTo("POST", QStringLiteral("/products/p1/barcodes")).isEmpty());
    EXPECT_TRUE(backend.requestsTo("PATCH", QStringLiteral("/products/p1/barcodes/b1")).isEmpty());
}

TEST_F(BarcodeManagerTest, ADeleteIsConfirmedThenSentAndAFailureIsWorded)
{
    openProduct(false, {barcodeJson("b1", "8901234567817", true, false),
                        barcodeJson("b2", "555", false, false)});
    // The answer is set before the click, since the confirmation is asked during the delete. The
    // second delete sets it anew.
    ConfirmationDialog::setNextAnswer(true);
    click(QStringLiteral("barcodeDelete_b2"));
    waitForCount(1);
    EXPECT_EQ(backend.requestsTo("DELETE", QStringLiteral("/products/p1/barcodes/b2")).size(), 1);
    EXPECT_EQ(newestToast(), tr("barcode.removed"));

    // Takes over from the handler registered in openProduct. It leaves the list alone, so the row
    // of b1 must still be there after the refusal.
    backend.on("DELETE", "/products/:id/barcodes/:barcodeId",
               FakeResponse::error(409, QStringLiteral("LAST_BARCODE"),
                                   QStringLiteral("A product keeps one barcode.")));
    ConfirmationDialog::setNextAnswer(true);
    click(QStringLiteral("barcodeDelete_b1"));
    // The toast shows the backend's own message word for word, not a translated text.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return newestToast() == u"A product keeps one barcode."; }, 5000));
    EXPECT_TRUE(find(QStringLiteral("barcodeRow_b1")));
}

TEST_F(BarcodeManagerTest, TheSectionAtDesktopAndPhoneWidthsInEnglishAndArabic)
{
    openProduct(false, {barcodeJson("b1", "8901234567817", true, false),
                        barcodeJson("b2", "2000000000010", false, true, "Carton of 12")});
    for (const char *language : {"en", "ar"}) {
        context().translator->setLanguage(QString::fromLatin1(language));
        QCoreApplication::processEvents();
        // A separate screen outside root, built after the language is set. The click and find
        // helpers search root only, so its widgets are looked up through edit.
        ProductEditScreen edit(context(), app().router(), QStringLiteral("p1"));
        // One screen is resized from desktop to phone, giving two pictures for each language, such
        // as barcode-manager-ar-400.png.
        for (const auto &[width, height] : {std::pair{1280, 720}, std::pair{400, 800}}) {
            SCOPED_TRACE(width);
            edit.resize(width, height);
            edit.show();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    auto *section = edit.findChild<BarcodeManager *>();
                    return section && !section->provider().isLoading();
                },
                5000));
            auto *section = edit.findChild<BarcodeManager *>();
            // Opens the add panel through the provider, so that the pictures include the draft
            // controls.
            section->provider().beginAdd();
            waitForSettledLayout(edit, 3000);
            // The section is below the fold on a phone: picture it alone too.
            saveCheckedPicture(*section, QStringLiteral("barcode-manager-%1-%2.png")
                                             .arg(QString::fromLatin1(language))
                                             .arg(width));
        }
    }
}

} // namespace
