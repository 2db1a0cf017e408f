// Promotions and market prices through their screens: a scanned product given a promotion that
// the till then charges inside its days only, prices refused before anything is sent, and
// market prices typed across two searches and saved once.
#include "support/await.h"
#include "support/shown_widgets.h"
#include "support/till_fixture.h"

#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/shop/shop_time.h"
#include "core/shop/time_zones.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/toast_stack.h"
#include "features/promotions/providers/market_prices_provider.h"
#include "features/promotions/providers/promotions_provider.h"
#include "features/promotions/screens/market_prices_screen.h"
#include "features/promotions/screens/promotions_screen.h"
#include "features/promotions/widgets/edit_list_parts.h"
#include "features/promotions/widgets/price_entry.h"
#include "features/promotions/widgets/promo_schedule_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

using namespace corvanta;
using namespace corvanta::test;
using fake::FakeResponse;

namespace {

// Runs the promotions and market price pages inside a whole till whose fake backend remembers what
// it is sent. A save goes from a page as one bulk update, applyUpdates() writes it into `catalog`,
// and later refreshes bring it back to the pages and the till. Tests can therefore follow a price
// from the typed field to the cart. The helpers open a page, type and scan as a user would, and
// read back requests, toasts and charged prices.
class PromotionsScreensTest : public TillTest
{
protected:
    PromotionsScreensTest()
    {
        // A second loose good beside p3, and the one product a search for "pot" leaves on the
        // market price page. It is appended, so the places of the products before it, such as
        // catalog.at(1) for p2, stay the same.
        Product potatoes = tillProduct("p5", "Potatoes", nullptr, 40, 80);
        potatoes.unit = QStringLiteral("kg");
        potatoes.isLooseGood = true;
        catalog.append(potatoes);
        // The backend keeps what it is sent, so that later refreshes serve the new prices.
        backend.on("PUT", "/products/bulk-update-prices",
                   [this](const fake::RecordedRequest &request) {
                       // The catalogue is changed before the answer is returned, so a refresh made
                       // as soon as the save succeeds already reads the new prices.
                       applyUpdates(parseJson(request.body).toMap());
                       return FakeResponse::json(R"({"success":true})");
                   });
    }

    // Writes the sent fields over the stored product and leaves the others alone. An update of
    // just `id` and `costPrice`, for example, keeps the selling price. An id that is not in the
    // catalogue changes nothing.
    void applyUpdates(const JsonObject &body)
    {
        for (const JsonValue &each : body.value(QLatin1String("updates")).toArray()) {
            const JsonObject update = each.toMap();
            for (Product &product : catalog) {
                if (product.id != update.value(QLatin1String("id")).toString())
                    continue;
                // The product goes through its JSON form because the update names its fields that
                // way, so any field sent can be merged without a list of them here. A null that
                // was sent replaces the old value as well.
                JsonObject json = product.toJson();
                for (auto it = update.begin(); it != update.end(); ++it)
                    json.insert(it.key(), it.value());
                // Set after the sent fields, so this time holds even if the update carries one of
                // its own.
                json.insert(QStringLiteral("updatedAt"), QStringLiteral("2025-02-01T00:00:00Z"));
                product = Product::fromJson(json);
            }
        }
        // Called once after both loops, so what the backend serves next holds the whole save.
        serveCatalog();
    }

    // The page, once the till has shown the catalogue: the offline copy is filled by then.
    template <typename Screen>
    Screen &openAt(const QString &location)
    {
        // The till is opened on the first call only; a test that visits two pages goes from one to
        // the other in the same window.
        if (!root)
            openTill();
        app().router().go(location);
        Screen *screen = nullptr;
        // The assignment inside the condition keeps the page that was found, and the wait ends
        // when it is not null.
        if (!QTest::qWaitFor([&] { return (screen = root->findChild<Screen *>()) != nullptr; },
                             5000))
            throw std::runtime_error("the page did not open");
        // Waited for separately, since the page exists before its list is loaded, and a test would
        // otherwise type into rows that are about to appear.
        if (!QTest::qWaitFor([&] { return !screen->provider().loading(); }, 5000))
            throw std::runtime_error("the page did not load");
        waitForSettledLayout(*root);
        return *screen;
    }

    void openTillAgain()
    {
        app().router().go(QStringLiteral("/pos"));
        // The till's page is checked before its grid is asked for, as it may not be there yet. The
        // wait is for the grid state, so that the catalogue is on show before a test scans into
        // the cart.
        if (!QTest::qWaitFor(
                [this] { return till() && grid().state() == ProductGridSection::State::grid; },
                5000))
            throw std::runtime_error("the till did not show the catalogue");
        waitForSettledLayout(*root);
    }

    template <typename Widget = QWidget>
    Widget *named(const QString &name)
    {
        return shownOrNewestChild<Widget>(*root, name);
    }

    void typeInto(const QString &name, const QString &text)
    {
        auto *field = named<QLineEdit>(name);
        ASSERT_TRUE(field) << name.toStdString();
        field->setFocus();
        // Selecting everything and pressing Backspace empties the field, so the text replaces what
        // was there. With an empty `text` no further key is sent and the field stays empty, which
        // the missing price case relies on.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // The text goes in key by key, so the field's own input rules apply: "-5" ends up as "5".
        // Setting the text directly would pass them by.
        QTest::keyClicks(field, text);
        QCoreApplication::processEvents();
    }

    // Matched by the end of the path, so a prefix before the route makes no difference.
    QList<fake::RecordedRequest> bulkUpdates()
    {
        QList<fake::RecordedRequest> found;
        for (const fake::RecordedRequest &request : backend.requests()) {
            if (request.method == "PUT" && request.path.endsWith("/products/bulk-update-prices"))
                found.append(request);
        }
        return found;
    }

    // The last message label found wins; with no toast stack the result is empty and equals none
    // of the expected texts.
    QString lastToast()
    {
        QString text;
        if (ToastStack *stack = AppToast::stack()) {
            for (QLabel *label : stack->findChildren<QLabel *>(QStringLiteral("toastMessage")))
                text = label->text();
        }
        return text;
    }

    // A scanner on a page whose text inputs leave keys alone while they have the keyboard.
    void scanOnPage(const QString &code)
    {
        // After typeInto() the price field still has the keyboard, and a code scanned then would
        // be left to that field instead of reaching the page.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        scan(code);
    }

    // Looks the key up in the language set at the moment, so the expected text follows a language
    // switch.
    QString tr(const char *key) { return context().translator->tr(QString::fromLatin1(key)); }

    // The shop's wall clock held in an Instant: shopDay() reads its fields with utcFields() and
    // gets the shop's own date. A user has to be signed in, so the till is opened first.
    Instant shopNow()
    {
        const std::optional<UserInfo> &user = context().auth->user();
        return localNow(clock, shopTimeZone(user->organizationTimezone, user->country));
    }

    // The shop day of `now`, moved by `days`, at the given time.
    static Instant shopDay(Instant now, int days, int hour, int minute, int second, int micro)
    {
        // The days are added before the time is replaced, so month ends carry over. From January
        // 31 at 15:20, one day on at 23:59:59 is February 1 at 23:59:59. The fields are UTC ones,
        // where a day is always 24 hours, so no clock change can shift the date.
        CivilTime fields = utcFields(now + std::chrono::days(days));
        fields.hour = hour;
        fields.minute = minute;
        fields.second = second;
        fields.microsecond = micro;
        return instantFromUtcFields(fields);
    }

    // The unit price of the product's first cart line, or -1 when it is not in the cart, so that a
    // missing line is not mistaken for a price of 0.
    double chargedFor(const char *productId)
    {
        for (const CartItem &item : cart().items()) {
            if (item.productId == QString::fromLatin1(productId))
                return item.unitPrice;
        }
        return -1;
    }

    // Saves six pictures, three languages at two sizes, under names such as
    // "promotions-edited-400x800-bn.png". It ends in English at the desktop width, so a test can
    // take pictures halfway and go on.
    void savePictures(const QString &name)
    {
        for (const char *language : {"en", "ar", "bn"}) {
            // A toast keeps the words it was shown with: the pictures of another language wait for
            // it to leave.
            if (language != std::string_view("en")) {
                EXPECT_TRUE(QTest::qWaitFor(
                    [] { return !AppToast::stack() || AppToast::stack()->toasts().isEmpty(); },
                    15000));
            }
            switchLanguage(QString::fromLatin1(language));
            for (const auto &[width, height] : {std::pair{1280, 720}, std::pair{400, 800}}) {
                resizeAndSettle(width, height);
                saveCheckedPicture(*root, QStringLiteral("%1-%2x%3-%4.png")
                                              .arg(name)
                                              .arg(width)
                                              .arg(height)
                                              .arg(QString::fromLatin1(language)));
            }
        }
        context().translator->setLanguage(QStringLiteral("en"));
        resizeAndSettle(kDesktopWidth, 860);
    }
};

TEST_F(PromotionsScreensTest, AScannedPromotionIsChargedByTheTillInsideItsDaysOnly)
{
    PromotionsScreen &screen = openAt<PromotionsScreen>(QStringLiteral("/promotions"));
    // The empty state shows once the page's first load is in, which may take a while on a busy
    // machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoEmpty")); }, 5000))
        << "no product is on promotion yet";

    // Spaces around it and small letters: found in the catalogue, which keeps "TEA-0001".
    scanOnPage(QStringLiteral(" tea-0001 "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoPrice_p2")); }, 5000));
    EXPECT_EQ(QApplication::activeWindow(), root.get()) << "the new row took the keyboard away";
    // Another spelling of the code scanned before, without the spaces and in capitals: both have
    // to lead to the same product for the list to stay at one row.
    scanOnPage(QStringLiteral("TEA-0001"));
    EXPECT_EQ(screen.provider().rows().size(), 1) << "a second scan adds nothing";
    scanOnPage(QStringLiteral("te"));
    EXPECT_EQ(screen.provider().rows().size(), 1) << "two keys are not a scan";
    scanOnPage(QStringLiteral("8901234567807"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoPrice_p4")); }, 5000));

    // Tea from today to tomorrow; oil from the day after tomorrow on, so not yet.
    const Instant now = shopNow();
    typeInto(QStringLiteral("promoPrice_p2"), QStringLiteral("10"));
    // The end is the last millisecond of tomorrow: 999'000 microseconds are the .999 looked for in
    // the request below.
    screen.provider().setSchedule(QStringLiteral("p2"), shopDay(now, 0, 0, 0, 0, 0),
                                  shopDay(now, 1, 23, 59, 59, 999'000));
    typeInto(QStringLiteral("promoPrice_p4"), QStringLiteral("150"));
    // No last day is given, and the request has to carry that as a null end.
    screen.provider().setSchedule(QStringLiteral("p4"), shopDay(now, 2, 0, 0, 0, 0), std::nullopt);
    savePictures(QStringLiteral("promotions-edited"));
    // The cards' figures, each in its own colour.
    resizeAndSettle(400, 800);
    // A label takes the colours of its style sheet when it is polished, which may not have
    // happened yet, so this is forced before the palette is read.
    const auto ink = [](QLabel *label) {
        label->ensurePolished();
        return label->palette().color(QPalette::WindowText);
    };
    // Counts the labels that were checked. Hidden ones are skipped, and if all were hidden the
    // loop would pass without testing anything, which the check after it prevents.
    int shown = 0;
    for (QLabel *off : root->findChildren<QLabel *>(QStringLiteral("promoStatOff"))) {
        if (!off->isVisible())
            continue;
        ++shown;
        // Two steps up, from the label past its own cell to the widget holding all the cells,
        // where the other two figures are found.
        QWidget *cells = off->parentWidget()->parentWidget();
        EXPECT_EQ(ink(off), QColor(0xFFE11D48));
        EXPECT_EQ(ink(cells->findChild<QLabel *>(QStringLiteral("promoStatSaves"))),
                  QColor(0xFF2563EB));
        QLabel *profit = cells->findChild<QLabel *>(QStringLiteral("promoStatProfit"));
        if (profit->isVisible()) {
            // The sign in the text decides the colour: a figure starting with a minus has to be
            // red and any other green. A profit that is not shown is left out.
            EXPECT_EQ(ink(profit),
                      profit->text().startsWith(u'-') ? QColor(0xFFEF4444) : QColor(0xFF16A34A));
        }
    }
    EXPECT_GT(shown, 0);
    resizeAndSettle(kDesktopWidth, 860);

    auto *save = named<QPushButton>(QStringLiteral("promoHeaderSave"));
    ASSERT_TRUE(save);
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastToast() == tr("common.saved"); }, 5000));
    // Both edited products travel in a single request.
    ASSERT_EQ(bulkUpdates().size(), 1);
    const JsonArray updates =
        parseJson(bulkUpdates().first().body).toMap().value(QLatin1String("updates")).toArray();
    ASSERT_EQ(updates.size(), 2);
    const JsonObject oil = updates.at(0).toMap();
    const JsonObject tea = updates.at(1).toMap();
    EXPECT_EQ(oil.value(QLatin1String("id")).toString(), QStringLiteral("p4"))
        << "the newest added row comes first";
    EXPECT_TRUE(oil.value(QLatin1String("promoEndsAt")).isNull());
    EXPECT_EQ(tea.value(QLatin1String("id")).toString(), QStringLiteral("p2"));
    EXPECT_EQ(tea.value(QLatin1String("promoPrice")).toDouble(), 10.0);
    // The shop's midnight is sent with its digits unshifted, although the text is marked as UTC.
    // For the same reason the end below reads 23:59:59.999 whatever the shop's time zone is.
    EXPECT_EQ(tea.value(QLatin1String("promoStartsAt")).toString(),
              isoUtcString(shopDay(now, 0, 0, 0, 0, 0)));
    EXPECT_TRUE(tea.value(QLatin1String("promoEndsAt"))
                    .toString()
                    .endsWith(QStringLiteral("T23:59:59.999Z")));
    // The price is waited for because the list is refreshed after the save. It has to come back as
    // typed, "10" without decimals.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            auto *input = named<QLineEdit>(QStringLiteral("promoPrice_p2"));
            return input && input->text() == QStringLiteral("10");
        },
        3000))
        << "the saved promotion is listed with its price";
    EXPECT_FALSE(screen.provider().hasChanges());
    savePictures(QStringLiteral("promotions-saved"));

    openTillAgain();
    scan(QStringLiteral("TEA-0001"));
    scan(QStringLiteral("8901234567807"));
    // Both products are waited for before any price is read. The oil has a promotion price of 150
    // saved by now, but its first day is two days away, so the cart has to show 189.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return quantityOf("p2") == 1 && quantityOf("p4") == 1; }, 5000));
    EXPECT_EQ(chargedFor("p2"), 10.0) << "inside its days the promotion price is charged";
    EXPECT_EQ(chargedFor("p4"), 189.0) << "before its first day the regular price is charged";
}

TEST_F(PromotionsScreensTest, PricesThatAreNoPromotionAreRefusedBeforeAnythingIsSent)
{
    PromotionsScreen &screen = openAt<PromotionsScreen>(QStringLiteral("/promotions"));
    scanOnPage(QStringLiteral("TEA-0001"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoPrice_p2")); }, 5000));
    struct Case
    {
        const char *typed;
        PromoSaveResult result;
    };
    // A lone "." can be typed but is no number, so it counts as missing, like the empty field. The
    // refusal begins at 12.5 or below: the scanned promotion test saves 10 for the same product.
    for (const Case &each :
         {Case{"", PromoSaveResult::missingPrice}, Case{".", PromoSaveResult::missingPrice},
          Case{"12.5", PromoSaveResult::invalidPrice}, Case{"13", PromoSaveResult::invalidPrice}}) {
        SCOPED_TRACE(each.typed);
        typeInto(QStringLiteral("promoPrice_p2"), QString::fromLatin1(each.typed));
        // The provider's save is awaited directly, which gives the exact reason for the refusal;
        // the wording on the screen is checked once after the loop.
        EXPECT_EQ(await(screen.provider().save()), each.result);
    }
    // The field still holds the 13 of the last case, so this save is refused as well, this time
    // through the screen.
    screen.save();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return lastToast() == tr("promo.invalidAboveSelling"); }, 3000))
        << "the screen words the refusal";
    typeInto(QStringLiteral("promoPrice_p2"), QStringLiteral("-5"));
    EXPECT_EQ(named<QLineEdit>(QStringLiteral("promoPrice_p2"))->text(), QStringLiteral("5"))
        << "no sign can be typed";
    // Five saves were tried by now, four through the provider and one through the screen, and none
    // of them reached the backend.
    EXPECT_TRUE(bulkUpdates().isEmpty());

    // A price of 0 is no promotion the till charges (its status is none), and it is sent.
    typeInto(QStringLiteral("promoPrice_p2"), QStringLiteral("0"));
    for (const Product &row : screen.provider().rows())
        EXPECT_FALSE(screen.provider().isInvalid(row)) << row.id.toStdString();
    // Zero was typed as a value, so it passes where the empty field was refused.
    EXPECT_EQ(await(screen.provider().save()), PromoSaveResult::saved);
    ASSERT_EQ(bulkUpdates().size(), 1);
    const JsonArray updates =
        parseJson(bulkUpdates().first().body).toMap().value(QLatin1String("updates")).toArray();
    ASSERT_EQ(updates.size(), 1);
    const JsonObject tea = updates.at(0).toMap();
    EXPECT_EQ(tea.value(QLatin1String("id")).toString(), QStringLiteral("p2"));
    const JsonValue price = tea.value(QLatin1String("promoPrice"));
    // The type is checked before the value, because a null or text that holds no number must not
    // pass for the 0 that was typed.
    EXPECT_TRUE(price.isInteger() || price.isDouble());
    EXPECT_EQ(price.toDouble(-1), 0.0);
}

TEST_F(PromotionsScreensTest, TheScheduleDialogRefusesALastDayBeforeTheFirstOrInThePast)
{
    PromotionsScreen &screen = openAt<PromotionsScreen>(QStringLiteral("/promotions"));
    const Instant now = shopNow();
    struct Case
    {
        // Both are days counted from today, so -1 is yesterday; without a value that end of the
        // promotion is left open.
        std::optional<int> first;
        std::optional<int> last;
        const char *message;
    };
    // A first day in the past is accepted as long as the last day is today or later. With 3 and -1
    // both rules are broken, and the message about the order is the one shown.
    for (const Case &each :
         {Case{0, 0, "promo.scheduleHint"}, Case{-5, 0, "promo.scheduleHint"},
          Case{std::nullopt, -1, "promo.endInPast"}, Case{3, 1, "promo.endBeforeStart"},
          Case{3, -1, "promo.endBeforeStart"},
          Case{std::nullopt, std::nullopt, "promo.noSchedule"}}) {
        const auto day = [&](std::optional<int> offset) -> std::optional<Instant> {
            if (!offset)
                return std::nullopt;
            return shopDay(now, *offset, 0, 0, 0, 0);
        };
        // The test's own `now` is handed in, so the dialog's today is the same day the offsets
        // were counted from.
        auto *dialog = new PromoScheduleDialog(&screen, context(), QStringLiteral("Tea"),
                                               day(each.first), day(each.last), now);
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("promoScheduleMessage"));
        auto *save = dialog->findChild<QPushButton *>(QStringLiteral("promoScheduleSave"));
        EXPECT_EQ(message->text(), tr(each.message)) << each.message;
        // Saving stays possible for valid days and for no days at all, as a promotion may have no
        // schedule; the two refusals disable it.
        EXPECT_EQ(save->isEnabled(), QString::fromLatin1(each.message) == "promo.scheduleHint" ||
                                         QString::fromLatin1(each.message) == "promo.noSchedule");
        // Never opened: its sheet goes with it.
        QWidget *sheet = dialog;
        // Climbs the parents to the sheet around the dialog. If there is none the loop ends at
        // null, and the dialog itself is deleted instead.
        while (sheet && !qobject_cast<ModalSheet *>(sheet))
            sheet = sheet->parentWidget();
        (sheet ? sheet : dialog)->deleteLater();
        QCoreApplication::processEvents();
    }

    // Through the row: the days chosen come back spanning whole shop days; clearing drops them.
    screen.provider().addProduct(catalog.at(1));
    // p2 is the product at catalog.at(1), added just before. The provider's getters below take
    // that product to find its row.
    screen.provider().setPrice(QStringLiteral("p2"), 10);
    const Instant first = shopDay(now, 0, 0, 0, 0, 0);
    // First and last day are both today's midnight on purpose. Saving the dialog untouched has to
    // stretch the end to 23:59:59.999 and leave the start alone.
    screen.provider().setSchedule(QStringLiteral("p2"), first, first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoSchedule_p2")); }, 3000));
    QTest::mouseClick(named(QStringLiteral("promoSchedule_p2")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoScheduleSave")); }, 3000));
    QTest::mouseClick(named(QStringLiteral("promoScheduleSave")), Qt::LeftButton);
    // The end moving away from midnight is the sign that the dialog's answer has reached the
    // provider.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen.provider().endsAtValue(catalog.at(1)) != first; }, 3000));
    EXPECT_EQ(screen.provider().startsAtValue(catalog.at(1)), first);
    EXPECT_EQ(screen.provider().endsAtValue(catalog.at(1)), shopDay(now, 0, 23, 59, 59, 999'000));
    QTest::mouseClick(named(QStringLiteral("promoSchedule_p2")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoClearSchedule")); }, 3000));
    QTest::mouseClick(named(QStringLiteral("promoClearSchedule")), Qt::LeftButton);
    // The start is waited for; the end has to be gone in the same change.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !screen.provider().startsAtValue(catalog.at(1)); }, 3000));
    EXPECT_FALSE(screen.provider().endsAtValue(catalog.at(1)));
}

TEST_F(PromotionsScreensTest, ACatalogueRefreshLeavesTheRowBeingTypedInPlace)
{
    openTill();
    // Set after the till has filled the offline copy. The page can then load from that copy while
    // its refresh is held back until the test lets it go.
    backend.fault("GET", "/products/sync", fake::Fault::hanging());
    // A promotion given elsewhere: the page's refresh brings it while a row is being typed.
    catalog[0].promoPrice = 35;
    // The change is dated a day later than the copy the device already has, so it is the newer of
    // the two.
    catalog[0].updatedAt += std::chrono::hours(24);
    serveCatalog();
    PromotionsScreen &screen = openAt<PromotionsScreen>(QStringLiteral("/promotions"));
    // The refresh has to be under way and held before the row is added, so that its answer is sure
    // to arrive while the price is being typed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() > 0; }, 5000));
    screen.provider().addProduct(catalog.at(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoPrice_p2")); }, 3000));
    typeInto(QStringLiteral("promoPrice_p2"), QStringLiteral("9"));
    bool showedLoading = false;
    // Looks at the loading state on each change, since a short return to it would be over before a
    // check at the end. The screen is the context object, so the connection ends with it.
    QObject::connect(&screen.provider(), &PromotionsProvider::changed, &screen,
                     [&] { showedLoading = showedLoading || screen.provider().loading(); });

    // The fault is lifted before the held request is let go, so that requests made afterwards are
    // answered as well.
    backend.clearFaults();
    backend.releaseHung();
    // Two rows: the typed p2, which is not saved yet, and the first product with its new promotion
    // price of 35.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().rows().size() == 2; }, 5000))
        << "the refreshed promotion joins the typed row";
    EXPECT_FALSE(showedLoading);
    // The new row redraws the list: the typing goes on in the same field.
    auto *field = named<QLineEdit>(QStringLiteral("promoPrice_p2"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("9"));
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(PromotionsScreensTest, MarketPricesTypedAcrossTwoSearchesAreSavedOnce)
{
    MarketPricesScreen &screen = openAt<MarketPricesScreen>(QStringLiteral("/market-prices"));
    ASSERT_EQ(screen.provider().products().size(), 2) << "the two loose goods";
    // The fields are named by product and column, here the selling price of p3.
    typeInto(QStringLiteral("market_p3:sell"), QStringLiteral("130"));
    // The name belongs to the search box around the input, so the line edit is looked up inside
    // it.
    auto *search = named(QStringLiteral("marketSearch"))->findChild<QLineEdit *>();
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("pot"));
    // The search is applied with Return, after which one of the two products is left.
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().products().size() == 1; }, 5000));
    typeInto(QStringLiteral("market_p5:cost"), QStringLiteral("28"));
    // Counts p3, which the search has just hidden, along with p5.
    EXPECT_EQ(screen.provider().changedCount(), 2) << "the hidden edit still counts";
    savePictures(QStringLiteral("market-prices-edited"));

    auto *save = named<QPushButton>(QStringLiteral("marketSave"));
    ASSERT_TRUE(save && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastToast() == tr("common.saved"); }, 5000));
    // Both edits have to be in one request, although only one of the products is on show when
    // saving.
    ASSERT_EQ(bulkUpdates().size(), 1);
    const JsonArray updates =
        parseJson(bulkUpdates().first().body).toMap().value(QLatin1String("updates")).toArray();
    ASSERT_EQ(updates.size(), 2);
    // The listed product's row first, then the one the search hides; each only with what changed.
    const JsonObject potatoes = updates.at(0).toMap();
    const JsonObject lentils = updates.at(1).toMap();
    // Two keys are the id and the one price that was typed. The potatoes' selling price and the
    // lentils' cost are not sent, so the save cannot overwrite them.
    EXPECT_EQ(potatoes.keys().size(), 2);
    EXPECT_EQ(potatoes.value(QLatin1String("id")).toString(), QStringLiteral("p5"));
    EXPECT_EQ(potatoes.value(QLatin1String("costPrice")).toDouble(), 28.0);
    EXPECT_EQ(lentils.keys().size(), 2);
    EXPECT_EQ(lentils.value(QLatin1String("id")).toString(), QStringLiteral("p3"));
    EXPECT_EQ(lentils.value(QLatin1String("sellingPrice")).toDouble(), 130.0);
    EXPECT_FALSE(screen.provider().hasChanges());
    // The field holds an edit that is not saved yet, so it is empty again once the save went
    // through.
    EXPECT_TRUE(named<QLineEdit>(QStringLiteral("market_p5:cost"))->text().isEmpty());
}

TEST_F(PromotionsScreensTest, MarketPricesWithNoLooseGoodFoundShowTheirEmptyState)
{
    MarketPricesScreen &screen = openAt<MarketPricesScreen>(QStringLiteral("/market-prices"));
    auto *search = named(QStringLiteral("marketSearch"))->findChild<QLineEdit *>();
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("nothing like it"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().products().isEmpty(); }, 5000));
    // The texts are compared in two languages, which shows that an empty state already on the page
    // is reworded by a switch.
    for (const char *language : {"en", "bn"}) {
        SCOPED_TRACE(language);
        switchLanguage(QString::fromLatin1(language));
        QWidget *empty = nullptr;
        // Looked up afresh on each try, so the widget used below is the one on show after the
        // switch.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                empty = named(QStringLiteral("priceTableStandIn"));
                return empty && empty->isVisible();
            },
            3000));
        auto *icon = empty->findChild<IconView *>(QStringLiteral("emptyStateIcon"));
        auto *title = empty->findChild<QLabel *>(QStringLiteral("emptyStateTitle"));
        auto *text = empty->findChild<QLabel *>(QStringLiteral("emptyStateText"));
        ASSERT_TRUE(icon && title && text);
        EXPECT_EQ(icon->glyph(), AppIcons::priceChange);
        EXPECT_EQ(title->text(), tr("common.noData"));
        EXPECT_EQ(text->text(), tr("market.emptyDesc"));
        EXPECT_TRUE(icon->isVisible() && title->isVisible() && text->isVisible());
        // No row of the table may be left beside the empty state.
        EXPECT_FALSE(named(QStringLiteral("market_p5:sell")));
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

TEST_F(PromotionsScreensTest, AStoreSwitchEmptiesTheSearchFieldWithTheSearch)
{
    // Takes the screen as `auto &` because the two pages have different types and share only the
    // calls used here. A fatal assertion inside leaves this lambda, not the test.
    const auto searchThenSwitch = [&](auto &screen, const QString &fieldName) {
        SCOPED_TRACE(fieldName.toStdString());
        // Finds the input again at each use, so no pointer to it is kept across the store switch.
        const auto field = [&] { return named(fieldName)->findChild<QLineEdit *>(); };
        field()->setFocus();
        QTest::keyClicks(field(), QStringLiteral("pot"));
        QTest::keyClick(field(), Qt::Key_Return);
        // The search has to be in force before the switch, or its being empty afterwards would
        // show nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().search() == u"pot"; }, 5000));
        // Stands for the user changing the store: the pages are expected to drop their search and
        // load again.
        context().appState->bumpStoreGeneration();
        // The list of the new store is the whole one, and the field says so.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return screen.provider().search().isEmpty() && !screen.provider().loading(); },
            5000));
        QCoreApplication::processEvents();
        // The provider's search and the text in the field are separate, so both are checked: a
        // word left in the field would suggest that the whole list is filtered.
        EXPECT_EQ(field()->text(), QString());
    };
    searchThenSwitch(openAt<MarketPricesScreen>(QStringLiteral("/market-prices")),
                     QStringLiteral("marketSearch"));
    // The till is open already, so this goes from the first page to the second in the same window.
    searchThenSwitch(openAt<PromotionsScreen>(QStringLiteral("/promotions")),
                     QStringLiteral("promoSearch"));
}

// Needs no till, only a label and a row. A Qt widget without a parent that is shown becomes a
// window, so the chip has to stay hidden until its row takes it in.
TEST(PromotionChip, ShowsWithItsRowAndOnlyWithText)
{
    // Made before its row, as the lists make their rows: no window of its own.
    QLabel *chip = plainLabel(QString());
    setChip(chip, QStringLiteral("PROD-TEA"), 0xff808080);
    EXPECT_FALSE(chip->isVisible());
    // The layout makes the chip a child of this row, which deletes it at the end of the test.
    QWidget row;
    (new QVBoxLayout(&row))->addWidget(chip);
    row.show();
    // Showing a parent also shows its children, except those hidden on purpose, so setting the
    // text earlier must not have hidden the chip that way.
    EXPECT_TRUE(chip->isVisible());
    // Text decides from here on: an empty one hides the chip inside a visible row, and a new one
    // brings it back.
    setChip(chip, QString(), 0xff808080);
    EXPECT_FALSE(chip->isVisible());
    setChip(chip, QStringLiteral("ACTIVE"), 0xff808080);
    EXPECT_TRUE(chip->isVisible());
}

TEST_F(PromotionsScreensTest, ThePickerRowsShowTheirNamesAndStockWhole)
{
    openAt<PromotionsScreen>(QStringLiteral("/promotions"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoEmptyAdd")); }, 5000));
    QTest::mouseClick(named<QPushButton>(QStringLiteral("promoEmptyAdd")), Qt::LeftButton);
    const auto tiles = [&] {
        QList<QPushButton *> found;
        // The underscore belongs to the prefix: it keeps out parts such as "promoPickName", which
        // are inside a tile and not tiles themselves.
        for (QPushButton *tile : root->findChildren<QPushButton *>())
            if (tile->objectName().startsWith(u"promoPick_") && tile->isVisible())
                found.append(tile);
        return found;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tiles().isEmpty(); }, 5000));
    // Sizes are measured below, so the layout has to have come to rest first.
    waitForSettledLayout(*root);
    for (QPushButton *tile : tiles()) {
        SCOPED_TRACE(tile->objectName().toStdString());
        // At least 48 pixels high, so that a row is easy to hit with a finger.
        EXPECT_GE(tile->height(), 48);
        for (const char *part : {"promoPickName", "promoPickStock"}) {
            const QWidget *label = tile->findChild<QWidget *>(QLatin1String(part));
            ASSERT_TRUE(label);
            // A label lower than its size hint would cut its text off.
            EXPECT_GE(label->height(), label->sizeHint().height()) << part;
            // The label's corner is moved into the tile's coordinates, as the label may sit in a
            // widget of its own. Its whole rectangle has to lie inside the tile, otherwise the
            // tile's edge would clip it.
            EXPECT_TRUE(tile->rect().contains(QRect(label->mapTo(tile, QPoint()), label->size())))
                << part;
        }
    }
    saveCheckedPicture(*root, QStringLiteral("promotions-picker.png"));
}

} // namespace
