// How codes reach the cart: a catalogue hit, a backend hit, an unknown code offered for linking,
// loose goods through the numpad, the route's code, and the till across store switches.
#include "support/till_fixture.h"

#include "core/keyboard/focus_utils.h"
#include "core/providers/app_state_provider.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/toast_stack.h"
#include "features/pos/utils/observed_text.h"
#include "features/pos/widgets/smart_link_sheet.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QThread>

#include <atomic>

using namespace corvanta;
using namespace corvanta::test;
using fake::FakeResponse;

namespace {

// Fixture for following a code from the scan to the cart, the link sheet or a toast. What the
// screen shows is read through the widget helpers, and whether the backend was asked is read from
// the requests it recorded, so a test can also prove that a code was settled offline.
class TillScanTest : public TillTest
{
protected:
    // Compares the path as it was recorded, percent-encoding included: a code with a slash has to
    // be passed as AB%2F12345 to be counted.
    int hits(const char *method, const QString &path)
    {
        int count = 0;
        for (const fake::RecordedRequest &request : backend.requests()) {
            if (request.method == method && request.path == path)
                ++count;
        }
        return count;
    }

    // Null while no sheet is visible, so tests can wait on it; a sheet that is hidden but not yet
    // deleted does not count.
    SmartLinkSheet *linkSheet()
    {
        for (SmartLinkSheet *sheet : root->findChildren<SmartLinkSheet *>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    // Gives the text of the last message label found in the stack, or an empty string when there
    // is no stack or no toast in it, which is what the tests wait on.
    QString lastToast()
    {
        QString text;
        if (ToastStack *stack = AppToast::stack()) {
            for (QLabel *label : stack->findChildren<QLabel *>(QStringLiteral("toastMessage")))
                text = label->text();
        }
        return text;
    }

    QString tr(const char *key) { return context().translator->tr(QString::fromLatin1(key)); }

    // A scanner's burst that reaches the event queue while the UI thread is held up: each key
    // carries the time it was typed, 3 ms after the one before, and a slow stand-in (a search, a
    // large delta) keeps the thread busy for 80 ms right after the first key. Nothing is handled
    // until the test lets the event loop run.
    void queueBurstBehindBusyThread(const QString &code, quint64 &typedAt)
    {
        // Chosen once for the whole burst: the later keys go to the widget that had the focus at
        // the start, even if the first key moves it.
        QWidget *target =
            QApplication::focusWidget() ? QApplication::focusWidget() : root->window();
        const auto post = [&](int key, const QString &text) {
            // Counts on in the caller's variable, so the next burst is later than this one. A
            // 13-digit code and its Return span 14 × 3 = 42 ms, less than the 80 ms the thread is
            // held.
            typedAt += 3;
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                auto *event = new QKeyEvent(type, key, Qt::NoModifier, text);
                // Only this stamp tells that the keys were typed close together: by the time they
                // are handled, a gap of 80 ms lies between the first and the second.
                event->setTimestamp(typedAt);
                // The event queue takes ownership and deletes the event after delivery, so it has
                // to be on the heap.
                QCoreApplication::postEvent(target, event);
            }
        };
        post(code.at(0).unicode(), code.left(1));
        // The place of this call matters. Posted events are handled in order, so the queued call
        // blocks the thread after the first key and before the second; posted sooner or later it
        // would not split the burst there.
        QMetaObject::invokeMethod(
            root.get(),
            [this] {
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < 80)
                    QThread::msleep(5);
                // The busy loop takes real time only. The test's clock is moved by the same 80 ms,
                // so that code reading it sees the pause as well.
                clock.advance(std::chrono::milliseconds(80));
            },
            Qt::QueuedConnection);
        for (const QChar character : code.mid(1))
            post(character.unicode(), QString(character));
        post(Qt::Key_Return, QStringLiteral("\r"));
    }
};

TEST_F(TillScanTest, ScansFindCataloguedCodesWhateverTheirCaseAndAskTheBackendForOthers)
{
    // Not added to the catalogue, so p9 can reach the cart only through the backend's answer.
    Product remote = tillProduct("p9", "Sugar 1 kg", "AB/12345", 95);
    // Takes its own copy of the product, because handlers run on the server's threads. The path
    // parameter arrives decoded, while the recorded path checked below keeps its encoding.
    backend.on("GET", "/products/by-barcode/:code", [remote](const fake::RecordedRequest &request) {
        if (request.pathParams.value(QStringLiteral("code")) == QLatin1String("AB/12345"))
            return FakeResponse::json(toJsonBytes(remote.toJson()));
        return FakeResponse::error(404, QStringLiteral("PRODUCT_NOT_FOUND"), QStringLiteral("no"));
    });
    PosScreen &screen = openTill();
    screen.focusSearch();

    scan(QStringLiteral("  tea-0001 "));
    EXPECT_EQ(quantityOf("p2"), 1) << "trimmed, and found although the catalogue writes TEA";
    EXPECT_EQ(hits("GET", QStringLiteral("/products/by-barcode/tea-0001")), 0);

    scan(QStringLiteral("AB/12345"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quantityOf("p9") == 1; }, 5000));
    // Left plain, the slash would split the code into two path segments and the route's single
    // :code would not match.
    bool asked = false;
    for (const fake::RecordedRequest &request : backend.requests())
        asked = asked || request.path.endsWith(QStringLiteral("/products/by-barcode/AB%2F12345"));
    EXPECT_TRUE(asked) << "the code as printed goes in the path as one encoded segment";
    EXPECT_FALSE(screen.lookupBarcode()) << "the lookup notice is gone";

    scan(QStringLiteral("xy"));
    EXPECT_EQ(cart().items().size(), 2) << "two characters are no scan";
}

// Whatever has the focus, a burst held up behind a busy thread is one scan: one cart line, an
// empty search field, no search started and no quantity typed. Text fields other than the search
// field are left out: keys typed there are the field's, scanner or not.
TEST_F(TillScanTest, ABurstHeldUpByABusyThreadIsOneScanWhereverTheFocusIs)
{
    PosScreen &screen = openTill();
    // Two carts, so that their tabs show too.
    cart().newCart();
    // Puts p1 in the new cart before the bursts begin: cart mode has a line to stand on, and each
    // scan raises that line's quantity, so the number of lines stays 1 throughout.
    screen.addWithPending(catalog.at(0));
    QCoreApplication::processEvents();
    QStringList searches;
    // Notes each query as it is announced. A search that a burst started and then cleared again
    // would not show in the field afterwards.
    QObject::connect(&screen.products(), &ProductProvider::changed, &screen, [&] {
        if (!screen.products().query().isEmpty())
            searches.append(screen.products().query());
    });

    // The name labels failures and marks the one place where cart mode is expected; the function
    // sets the focus again before each burst.
    struct Place
    {
        QString name;
        std::function<void()> focus;
    };
    QList<Place> places{
        {QStringLiteral("search field"), [&] { screen.focusSearch(); }},
        {QStringLiteral("cart mode"),
         [&] {
             screen.focusSearch();
             press(Qt::Key_Tab);
         }},
        {QStringLiteral("nothing"),
         [] {
             if (QWidget *focus = QApplication::focusWidget())
                 focus->clearFocus();
         }},
    };
    for (QWidget *widget : screen.findChildren<QWidget *>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&screen) ||
            !widget->isEnabled() || widget == screen.searchField())
            continue;
        // The focus is tried, not assumed from the policy: a widget that passes it on, or one that
        // turns out to be a text input, is left out.
        widget->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != widget || isTextInputFocused())
            continue;
        places.append(
            {QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName(),
             [widget] { widget->setFocus(Qt::OtherFocusReason); }});
    }
    // Besides the three above, at least the till's buttons that take the focus.
    QStringList names;
    for (const Place &place : std::as_const(places))
        names.append(place.name);
    // Guards the search above. If it found no widgets, the loop would still pass while testing
    // only the three fixed places.
    ASSERT_GE(places.size(), 5) << names.join(u", ").toStdString();

    quint64 typedAt = 1'000'000;
    for (const Place &place : places) {
        SCOPED_TRACE(place.name.toStdString());
        place.focus();
        const double before = quantityOf("p1");
        const bool cartMode = keyboard().inCart();
        // Also shows that cart mode was left after the round before.
        EXPECT_EQ(cartMode, place.name == u"cart mode");
        // A full second against 3 ms between keys, so the end of one burst cannot be taken for the
        // start of the next.
        typedAt += 1'000;
        queueBurstBehindBusyThread(QStringLiteral("8901234567890"), typedAt);
        // Settled: the line came, and no key of the burst is left over.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return quantityOf("p1") == before + 1 && screen.wedgeBufferLength() == 0; },
            5000));
        // Still the one line from before the loop: the code was neither split into several scans
        // nor added as a line of its own.
        EXPECT_EQ(cart().items().size(), 1);
        EXPECT_EQ(quantityOf("p1"), before + 1);
        EXPECT_TRUE(screen.searchField()->text().isEmpty());
        EXPECT_TRUE(searches.isEmpty()) << searches.join(u' ').toStdString();
        EXPECT_FALSE(keyboard().draft()) << "the scan typed no quantity";
        EXPECT_FALSE(screen.isPaymentOpen());
        searches.clear();
        // Cart mode would otherwise carry over to the next place, where it is not expected.
        keyboard().leaveCart();
    }
}

TEST_F(TillScanTest, AnUnknownCodeIsOfferedForLinkingOnlyWhenItLooksLikeABarcode)
{
    // The answer holds no product, so the line that p4 gets after linking cannot be built from it.
    backend.on("POST", "/products/:id/barcodes", FakeResponse::json("{}", 201));
    PosScreen &screen = openTill();
    screen.focusSearch();

    // Weighting the first twelve digits 1 and 3 in turn gives 20 + 3 × 23 = 89, which calls for a
    // check digit of 1, but the code ends in 2. It is treated as unreadable: a toast appears and
    // no sheet opens.
    scan(QStringLiteral("4006381333932")); // a 13-digit code with a wrong check digit
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lastToast().isEmpty(); }, 5000));
    EXPECT_EQ(lastToast(), tr("pos.barcodeNotRecognised"));
    EXPECT_FALSE(screen.isLinkSheetOpen());
    EXPECT_TRUE(cart().isEmpty());

    scan(QStringLiteral("ZX81ab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return linkSheet() != nullptr; }, 5000));
    SmartLinkSheet *sheet = linkSheet();
    EXPECT_TRUE(screen.isLinkSheetOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isLoading(); }, 5000));
    EXPECT_EQ(sheet->suggestions().size(), 4) << "from the offline catalogue";
    // Counted after loading has finished, when a request for suggestions would already have been
    // recorded.
    EXPECT_EQ(hits("GET", QStringLiteral("/products/smart-suggestions")), 0);
    auto *modal = root->findChild<ModalSheet *>(QStringLiteral("smartLinkModal"));
    ASSERT_TRUE(modal);
    EXPECT_FALSE(modal->isDialog()) << "a bottom sheet on the desktop too";
    // The height is cut to whole pixels, not rounded: a modal 901 high gives 765.85 and so a panel
    // of 765. Equal bottoms on the next line show that the panel sits on the lower edge.
    EXPECT_EQ(modal->panel()->height(), int(modal->height() * 0.85));
    EXPECT_EQ(modal->panel()->geometry().bottom(), modal->rect().bottom());
    saveShot(QStringLiteral("link-sheet-desktop-en"));

    // Differs from the open code only in case, and counts as the same one.
    scan(QStringLiteral("zx81ab"));
    EXPECT_EQ(linkSheet(), sheet) << "the same code again changes nothing";
    scan(QStringLiteral("QQ77QQ"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return sheet->findChild<QLabel *>(QStringLiteral("smartLinkCode"))->text() ==
                   QLatin1String("QQ77QQ");
        },
        3000))
        << "a new unknown code moves the open sheet to it, as printed";

    auto *row = sheet->findChild<QAbstractButton *>(QStringLiteral("smartLinkRow_p4"));
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quantityOf("p4") == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.isLinkSheetOpen(); }, 3000));
    std::optional<fake::RecordedRequest> linked;
    // Keeps the last POST recorded, so the checks below speak of the link made by the click on the
    // row.
    for (const fake::RecordedRequest &request : backend.requests()) {
        if (request.method == "POST")
            linked = request;
    }
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->path, QStringLiteral("/products/p4/barcodes"));
    const JsonObject body = parseJson(linked->body).toMap();
    EXPECT_EQ(body.value(QStringLiteral("barcode")).toString(), QStringLiteral("QQ77QQ"))
        << "the code is linked as the sticker has it";
    EXPECT_EQ(body.value(QStringLiteral("isPrimary")).toBool(), true);
}

TEST_F(TillScanTest, TheLinkSheetWritesCodesMonospacedAndEachPartOfARowIsCutOnItsOwn)
{
    // Changed before openTill(), so that the till loads it this way. Together the rows cover a
    // barcode with a category (p1), a category alone (p2) and a barcode alone (p4).
    catalog[0].category = QStringLiteral("Rice and grains of the whole wide harvest");
    catalog[1].barcode.reset();
    catalog[1].category = QStringLiteral("Tea");
    PosScreen &screen = openTill();
    screen.focusSearch();
    scan(QStringLiteral("ZX81ab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return linkSheet() != nullptr; }, 5000));
    SmartLinkSheet *sheet = linkSheet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isLoading(); }, 5000));
    // families() gives the families asked for, not the font the system found, so the check holds
    // where the font is not installed. value(0) yields an empty string for an empty list.
    const auto family = [](const QWidget *widget) { return widget->font().families().value(0); };
    EXPECT_EQ(family(sheet->findChild<QLabel *>(QStringLiteral("smartLinkCode"))),
              QStringLiteral("Roboto Mono"));
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("smartLinkTitle"))->font().weight(),
              QFont::Bold);
    EXPECT_EQ(sheet->findChild<QLineEdit *>(QStringLiteral("smartLinkSearch"))->actions().size(), 1)
        << "the search icon";

    // Null when the row or the part is missing, which lets the loop below tell an absent label
    // from an empty one.
    const auto partOf = [&](const char *productId, const char *part) {
        QWidget *row = sheet->findChild<QWidget *>(QStringLiteral("smartLinkRow_") +
                                                   QString::fromLatin1(productId));
        return row ? row->findChild<QLabel *>(QString::fromLatin1(part)) : nullptr;
    };
    const struct
    {
        const char *productId;
        const char *barcode;
        const char *category;
    } rows[] = {{"p1", "8901234567890", " \u2022 Rice and grains of the whole wide harvest"},
                {"p2", nullptr, " \u2022 Tea"},
                {"p4", "8901234567807", nullptr}};
    for (const auto &each : rows) {
        SCOPED_TRACE(each.productId);
        QLabel *code = partOf(each.productId, "smartLinkRowBarcode");
        QLabel *category = partOf(each.productId, "smartLinkRowCategory");
        // Presence is compared both ways: a label without a value fails just as a value without a
        // label does. The null checks below then skip the parts a row rightly lacks.
        ASSERT_EQ(code != nullptr, each.barcode != nullptr);
        ASSERT_EQ(category != nullptr, each.category != nullptr);
        if (code) {
            EXPECT_EQ(code->text(), QString::fromLatin1(each.barcode));
            EXPECT_EQ(family(code), QStringLiteral("Roboto Mono"));
        }
        if (category) {
            // Read as UTF-8 because the bullet lies outside Latin-1; the barcodes above are plain
            // ASCII.
            EXPECT_EQ(category->text(), QString::fromUtf8(each.category));
        }
        EXPECT_TRUE(qobject_cast<ElidedLabel *>(partOf(each.productId, "smartLinkRowName")));
    }
}

// A known code takes precedence over the open sheet: it is sold, not offered as a replacement for
// the unknown code the sheet was opened with.
TEST_F(TillScanTest, AKnownCodeScannedOverTheLinkSheetClosesItAndAdds)
{
    PosScreen &screen = openTill();
    screen.focusSearch();
    scan(QStringLiteral("ZX81ab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isLinkSheetOpen(); }, 5000));
    scan(QStringLiteral("8901234567890"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isLinkSheetOpen(); }, 3000));
    EXPECT_EQ(quantityOf("p1"), 1);
}

TEST_F(TillScanTest, CreatingANewProductFromTheSheetCarriesTheCodeAndTheWayBack)
{
    PosScreen &screen = openTill();
    screen.focusSearch();
    scan(QStringLiteral("new&code=1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return linkSheet() != nullptr; }, 5000));
    QTest::mouseClick(
        linkSheet()->findChild<QAbstractButton *>(QStringLiteral("smartLinkCreateNew")),
        Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return location().startsWith(QStringLiteral("/products/new")); }, 3000));
    // The & and = of the code are written %26 and %3D. Unescaped, barcode would end at "new" and
    // code=1 would be read as a parameter of its own.
    EXPECT_EQ(location(), QStringLiteral("/products/new?barcode=new%26code%3D1&returnTo=%2Fpos"));
}

TEST_F(TillScanTest, LooseGoodsGoThroughTheNumpadUnlessAMultiplierIsSet)
{
    PosScreen &screen = openTill();
    // Starts the line at 5, so that adding can be told from replacing: 2.5 from the numpad makes
    // 7.5, and the multiplier of 3 then makes 10.5.
    cart().addItem({.productId = QStringLiteral("p3"),
                    .productName = QStringLiteral("Red Lentils"),
                    .unitPrice = 120,
                    .quantity = 5,
                    .stock = 20,
                    .unit = QStringLiteral("kg"),
                    .isLooseGood = true});
    const Product lentils = catalog.at(2);
    screen.addWithPending(lentils);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNumpadOpen(); }, 3000));
    EXPECT_EQ(quantityOf("p3"), 5) << "nothing is added before a quantity";
    type(QStringLiteral("2.5"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isNumpadOpen(); }, 3000));
    EXPECT_EQ(quantityOf("p3"), 7.5);

    keyboard().setPendingQty(3);
    screen.addWithPending(lentils);
    EXPECT_FALSE(screen.isNumpadOpen()) << "the multiplier is the quantity";
    EXPECT_EQ(quantityOf("p3"), 10.5);
}

// The code in the address is added without a key press once the till is up, hence the wait; a
// single line with quantity 1 shows it was taken once.
TEST_F(TillScanTest, TheRoutesCodeIsAddedOnceTheTillShows)
{
    PosScreen &screen = openTill(kDesktopWidth, QStringLiteral("/pos?addBarcode=8901234567890"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quantityOf("p1") == 1; }, 3000));
    EXPECT_EQ(cart().items().size(), 1);
    (void)screen;
}

TEST_F(TillScanTest, OnlyAStoreSwitchWhileTheTillIsOpenEmptiesItsCarts)
{
    // Started step by step, not with openTill(), because the draft and the first store switch have
    // to come before there is a till.
    serveCatalog();
    start();
    root->show();
    {
        // The draft an earlier till left behind.
        CartProvider earlier(*context().preferences, *context().clock);
        // Written by a provider that is gone at the end of the block, so the till can get the
        // draft only from the preferences they share.
        earlier.addItem({.productId = QStringLiteral("p1"),
                         .productName = QStringLiteral("Rice"),
                         .unitPrice = 40,
                         .unit = QStringLiteral("pcs")});
    }
    context().appState->bumpStoreGeneration(); // a switch while no till was open
    app().router().go(QStringLiteral("/pos"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till() != nullptr; }, 3000));
    // Once the catalogue shows the till has settled in; a reset would come through the event queue.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid().state() == ProductGridSection::State::grid; }, 10000));
    // Delivers a reset that might already be queued. Without this the next check could pass merely
    // because the reset had not run yet.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(quantityOf("p1"), 1) << "opening after an earlier switch keeps the restored draft";

    context().appState->bumpStoreGeneration();
    // Read before the event loop runs again, so a reset done inside the call itself would fail
    // here.
    EXPECT_EQ(quantityOf("p1"), 1) << "the reset waits for the frame";
    EXPECT_TRUE(QTest::qWaitFor([&] { return cart().isEmpty(); }, 3000))
        << "a switch while the till is open empties its carts";
}

TEST_F(TillScanTest, ASlowAnswerForAnOlderCodeNeverReplacesTheNewerOne)
{
    // With no offline catalogue to draw on, the suggestions have to come from the backend.
    catalog.clear();
    // Set on a server thread and read on the test's.
    std::atomic_bool slowAnswered = false;
    backend.on("GET", "/products/smart-suggestions",
               [&slowAnswered](const fake::RecordedRequest &request) {
                   const QString code = request.queryValue("barcode").value_or(QString());
                   if (code == QLatin1String("slow-code-1")) {
                       // Holds the first answer back long enough for the second code to be asked
                       // and answered before it.
                       QThread::msleep(600);
                       // Set just before the answer leaves, so on its own it does not prove that
                       // the client has received it; the marker request below covers the rest.
                       slowAnswered = true;
                   }
                   // The id carries the code that was asked for, so the suggestion shown tells
                   // which answer won.
                   return FakeResponse::json("[{\"id\":\"s-" + code.toUtf8() +
                                             "\",\"name\":\"For " + code.toUtf8() +
                                             "\",\"sellingPrice\":1,\"stock\":2}]");
               });
    openTill();
    ObservedText code;
    code.setValue(QStringLiteral("slow-code-1"));
    QPointer<SmartLinkSheet> sheet;
    // The task is kept until the sheet is done. The sheet pointer is filled in before show() hands
    // back control, as the check on the next line relies on.
    const QCoro::Task<> shown = SmartLinkSheet::show(till(), context(), code, {}, &sheet);
    ASSERT_TRUE(sheet);
    code.setValue(QStringLiteral("fast-code-2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isLoading(); }, 3000));
    // The slow answer has come back by the time a request sent after it is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slowAnswered.load(); }, 5000));
    sendMarkerRequest(*context().api);
    ASSERT_EQ(sheet->suggestions().size(), 1);
    EXPECT_EQ(sheet->suggestions().first().id, QStringLiteral("s-fast-code-2"));
    // Closes the sheet and waits for the task to finish, so that it does not outlive the local
    // code and pointer it was given.
    sheet->dismiss();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 3000));
}

} // namespace
