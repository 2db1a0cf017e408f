/*
 * Checks that what is chosen in the settings takes effect where it counts: in the till, in the
 * request bodies and in the demo organisation's records. The tests press controls by object name
 * and then wait for the outcome, because saves are answered through the event loop. Several
 * compare a value read before the press with the same value afterwards. Expected bodies are
 * written out in full, so a save that sends more than the changed field fails.
 */
#include "features/settings/providers/tax_provider.h"
#include "features/settings/screens/settings_screen.h"
#include "features/settings/screens/settings_section_screen.h"
#include "features/settings/widgets/tax_card.h"

#include "core/i18n/translator.h"
#include "core/services/pos_layout_prefs.h"
#include "core/shop/shop_time.h"
#include "core/widgets/confirmation_dialog.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/day_close_provider.h"
#include "features/pos/screens/pos_screen.h"
#include "features/pos/widgets/cart_line_actions.h"
#include "features/settings/settings_fixture.h"
#include "support/settled_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class SettingsRulesTest : public SettingsTest
{
protected:
    // Waits up to 3 seconds for the control, since it may appear only after a load or an earlier
    // press. The assertion leaves just this helper: a missing control is recorded as a failure,
    // but the calling test carries on.
    void click(const QWidget &within, const char *name)
    {
        QWidget *target = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (target = shownChild<QWidget>(within, QString::fromLatin1(name))); },
            3000);
        ASSERT_TRUE(target) << name;
        QTest::mouseClick(target, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Answers at once, without waiting, and gives false for a control that is not shown as well as
    // for a disabled one. Where a control may still be loading, wrap the call in a wait.
    bool enabled(const QWidget &within, const char *name)
    {
        auto *target = shownChild<QWidget>(within, QString::fromLatin1(name));
        return target && target->isEnabled();
    }

    // The start of the shop day as the till's day close asks the backend for it.
    QString dayCloseFrom()
    {
        // Counting the earlier requests first lets the wait recognise the new one, since the
        // backend keeps all of them and this helper runs several times in one test. An empty
        // result means that no request came in time or that it had no start.
        const qsizetype before = backend.requestsTo("GET", "/day-close").size();
        DayCloseProvider provider(context());
        provider.load();
        if (!QTest::qWaitFor(
                [&] { return backend.requestsTo("GET", "/day-close").size() > before; }, 3000))
            return {};
        return backend.requestsTo("GET", "/day-close")
            .last()
            .queryValue(QStringLiteral("from"))
            .value_or(QString());
    }

    QJsonObject demoUser(const QString &email)
    {
        // The lock is held just while the record is copied out, so callers can inspect the copy
        // freely. An unknown email gives an empty object.
        QMutexLocker lock(&demo->mutex);
        return demo->accounts.value(email).user;
    }
};

} // namespace

TEST_F(SettingsRulesTest, AShopClockSavedInTheSettingsMovesTheTillsDayBoundary)
{
    // An empty answer is enough, as the test looks at the request's query and not at the figures.
    backend.on("GET", "/day-close", fake::FakeResponse::json("{}"));
    auto *page = openPage<SettingsSectionScreen>(QStringLiteral("/settings/section/shop-clock"));
    ASSERT_TRUE(page);
    // The boundary while the shop has no zone of its own and follows its country, India. It is
    // kept to compare with the boundary after each of the two saves.
    const QString kolkata = dayCloseFrom();
    ASSERT_FALSE(kolkata.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return enabled(*page, "shopClockZone"); }, 3000));
    EXPECT_FALSE(enabled(*page, "settingsSave")) << "nothing chosen yet";

    click(*page, "shopClockZone");
    // The list of zones is looked for under the whole window, not under the page that opened it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownChild<QWidget>(*root, QStringLiteral("timezone_America/New_York")); },
        3000));
    click(*root, "timezone_America/New_York");
    EXPECT_EQ(shownChild<QPushButton>(*page, QStringLiteral("shopClockZone"))->text(),
              QStringLiteral("America/New_York (UTC-05:00)"));
    click(*page, "settingsSave");
    // The session's user must carry the new zone before the day close is asked for again, or the
    // request could still use the old boundary.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return context().auth->user()->organizationTimezone ==
                   QStringLiteral("America/New_York");
        },
        3000));
    EXPECT_FALSE(enabled(*page, "settingsSave")) << "what was saved is what is shown";
    const QString newYork = dayCloseFrom();
    EXPECT_NE(newYork, kolkata);
    // The expected start comes from the context's own clock, so the check does not depend on the
    // day the test runs.
    EXPECT_EQ(newYork, todayRange(*context().clock, QStringLiteral("America/New_York")).from);

    // Back to automatic: the country's zone, sent as no zone at all.
    click(*page, "shopClockZone");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownChild<QWidget>(*root, QStringLiteral("timezoneAuto")); }, 3000));
    click(*root, "timezoneAuto");
    click(*page, "settingsSave");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return context().auth->user()->organizationTimezone == QString(); }, 3000));
    EXPECT_EQ(backend.requestsTo("PUT", "/users/me/shop-timezone").last().body,
              R"({"timezone":null})");
    // With the zone cleared, the day starts exactly where it did before the first save.
    EXPECT_EQ(dayCloseFrom(), kolkata);
}

TEST_F(SettingsRulesTest, TaxChangesReachTheOpenTillAtOnce)
{
    start();
    resize(kDesktopWidth, 860);
    app().router().go(QStringLiteral("/pos"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return root->findChild<PosScreen *>(); }, 5000));
    PosScreen *till = root->findChild<PosScreen *>();
    // The fixture's owner has tax enabled with prices that do not include it, hence exclusive.
    EXPECT_EQ(till->cart().taxMode(), TaxMode::exclusive);

    // The card stands alone beside the open till and shares only the context with it, so a change
    // seen in the cart must have travelled through there.
    TaxCard card(context(), true);
    card.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownChild<QLineEdit>(card, QStringLiteral("taxIdField")); }, 3000));
    EXPECT_EQ(shownChild<QLineEdit>(card, QStringLiteral("taxIdField"))->text(),
              QStringLiteral("GST-77"));
    // The steps build on each other. Switching tax off gives none; switching it on again returns
    // to exclusive, because the prices setting was left alone; only the last step makes prices
    // include tax.
    const struct
    {
        const char *control;
        TaxMode till;
    } steps[] = {{"taxOff", TaxMode::none},
                 {"taxOn", TaxMode::exclusive},
                 {"taxInclusive", TaxMode::inclusive}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.control);
        click(card, step.control);
        EXPECT_TRUE(QTest::qWaitFor([&] { return till->cart().taxMode() == step.till; }, 3000));
        // Each save has to finish before the next press, so that a step never meets a card still
        // busy with the one before.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !card.provider().isSaving(); }, 3000));
    }
    EXPECT_EQ(backend.requestsTo("PUT", "/users/me/tax").first().body, R"({"taxEnabled":false})");
    // The last step is checked in the demo organisation's record too, not just in the till.
    EXPECT_TRUE(demoUser(kOwnerEmail)
                    .value("organizationTax")
                    .toObject()
                    .value("pricesIncludeTax")
                    .toBool());
}

TEST_F(SettingsRulesTest, TheRateChipsAreWrittenInTheCurrentLanguage)
{
    start();
    context().translator->setLanguage(QStringLiteral("bn"));
    // As wide as the rules panel shows it: the chips' labels are cut only where they lack room.
    TaxCard card(context(), true);
    card.resize(480, 720);
    card.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownChild<QLineEdit>(card, QStringLiteral("taxIdField")); }, 3000));
    // The chips' text depends on the room they get, so it is read once the layout has stopped
    // moving.
    waitForSettledLayout(card);
    QStringList chips;
    for (const QPushButton *chip : card.findChildren<QPushButton *>()) {
        if (chip->objectName().startsWith(u"taxRate_"))
            chips.append(chip->text());
    }
    // Without this check the loop below would pass with no chips at all.
    ASSERT_FALSE(chips.isEmpty());
    for (const QString &chip : chips) {
        SCOPED_TRACE(chip.toStdString());
        EXPECT_TRUE(chip.endsWith(u'%'));
        // Bengali digits only: no Western digit is left.
        EXPECT_FALSE(chip.contains(QRegularExpression(QStringLiteral("[0-9]"))));
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

TEST_F(SettingsRulesTest, AFailedLoadThenASaveNeverErasesTheTaxId)
{
    // The card's own load fails with a 500, which leaves the session's user as the source of the
    // tax id and rate.
    backend.fault("GET", "/users/me/tax",
                  fake::Fault::answer(fake::FakeResponse::error(500, QStringLiteral("DOWN"),
                                                                QStringLiteral("down"))));
    start();
    TaxCard card(context(), true);
    card.show();
    // The session's copy stands in, fields included.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownChild<QLineEdit>(card, QStringLiteral("taxIdField")); }, 3000));
    auto *taxId = shownChild<QLineEdit>(card, QStringLiteral("taxIdField"));
    ASSERT_TRUE(taxId);
    EXPECT_EQ(taxId->text(), QStringLiteral("GST-77"));
    EXPECT_FALSE(enabled(card, "settingsSave"));

    auto *rate = shownChild<QLineEdit>(card, QStringLiteral("taxRateField"));
    // Typed keys are added to what the field holds, so it is emptied first; otherwise 150 would
    // follow the rate already there.
    rate->clear();
    QTest::keyClicks(rate, QStringLiteral("150"));
    EXPECT_FALSE(enabled(card, "settingsSave")) << "a rate above 100 is no change";
    rate->clear();
    QTest::keyClicks(rate, QStringLiteral("12"));
    click(card, "settingsSave");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return backend.requestsTo("PUT", "/users/me/tax").size() == 1; }, 3000));
    // The body names the rate alone. Had the id been sent along after the failed load, a blank one
    // could have wiped GST-77.
    EXPECT_EQ(backend.requestsTo("PUT", "/users/me/tax").last().body, R"({"taxRateDefault":12.0})");
    EXPECT_EQ(demoUser(kOwnerEmail).value("organizationTax").toObject().value("taxId").toString(),
              QStringLiteral("GST-77"));

    // Emptying the id is what clears it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Waits for the save to end and for the field to be on show, then looks the field up
            // afresh below instead of relying on the earlier pointer.
            return !card.provider().isSaving() &&
                   shownChild<QLineEdit>(card, QStringLiteral("taxIdField"));
        },
        3000));
    taxId = shownChild<QLineEdit>(card, QStringLiteral("taxIdField"));
    // Spaces alone count as empty: the request carries null, not a blank string.
    taxId->setText(QStringLiteral("   "));
    click(card, "settingsSave");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return backend.requestsTo("PUT", "/users/me/tax").size() == 2; }, 3000));
    EXPECT_EQ(backend.requestsTo("PUT", "/users/me/tax").last().body, R"({"taxId":null})");
}

TEST_F(SettingsRulesTest, TheCashiersDiscountLimitReachesTheirTill)
{
    auto *page =
        openPage<SettingsSectionScreen>(QStringLiteral("/settings/section/discount-limit"));
    ASSERT_TRUE(page);
    auto *field = shownChild<QLineEdit>(*page, QStringLiteral("discountLimitField"));
    // The stored limit, 10, must have arrived before the cases run, as the first one relies on it
    // being unchanged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->text() == u"10"; }, 3000));
    // Saving needs a changed number from 0 to 100: 10 is what is stored, an empty field is no
    // number and 101 is out of range. At 100 the footnote says there is no limit. The case with 25
    // must stay last, because the field still holds it when the save below is pressed.
    const struct
    {
        const char *typed;
        bool saveable;
        bool noLimitNote;
    } cases[] = {{"10", false, false},  {"", false, false}, {"100", true, true},
                 {"101", false, false}, {"0", true, false}, {"25", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(enabled(*page, "settingsSave"), c.saveable);
        EXPECT_EQ(shownChild<QLabel>(*page, QStringLiteral("settingsCardFootnote"))->text(),
                  context().translator->tr(c.noLimitNote
                                               ? QStringLiteral("settings.discountLimitOff")
                                               : QStringLiteral("settings.discountLimitHint")));
    }
    click(*page, "settingsSave");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return backend.requestsTo("PUT", "/users/me/discount-limit").size() == 1; }, 3000));
    EXPECT_EQ(backend.requestsTo("PUT", "/users/me/discount-limit").last().body,
              R"({"cashierDiscountPercent":25})");

    // The cashier signs in on this device: the till caps their discounts with the new limit.
    UserInfo cashier = user(QStringLiteral("u-2"), QStringLiteral("s1"));
    cashier.setRoles({Role::cashier});
    const QString token = validToken(JsonObject{{QStringLiteral("sub"), QStringLiteral("u-2")}});
    {
        QMutexLocker lock(&demo->mutex);
        // The demo organisation has to know the token as the cashier's before the session switches
        // to it, so that requests made with it find their account.
        demo->tokens.insert(token, cashier.email);
    }
    await(context().auth->setAuth(token, cashier, context().auth->stores()));
    app().router().go(QStringLiteral("/pos"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return root->findChild<PosScreen *>(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            // The till may still be building its parts or loading the limit, so both the presence
            // of the object and its value are polled.
            const QList<DiscountLimit *> limits = root->findChildren<DiscountLimit *>();
            return !limits.isEmpty() && limits.first()->percent() == 25;
        },
        3000));
}

TEST_F(SettingsRulesTest, TheTillLayoutChosenInTheSettingsIsTheOneTheTillShows)
{
    auto *screen = openPage<SettingsScreen>(QStringLiteral("/settings"));
    ASSERT_TRUE(screen);
    screen->selectSection(QStringLiteral("preferences"));
    // Read before the press, so that the rise in the revision can be put down to the choice.
    const int revision = context().posLayoutPrefs->revision();
    click(*screen, "pos-layout-option-counter");
    EXPECT_EQ(context().posLayoutPrefs->layout(), QStringLiteral("counter"));
    EXPECT_GT(context().posLayoutPrefs->revision(), revision);
    app().router().go(QStringLiteral("/pos"));
    // The cart's resize handle serves as the sign that the counter layout is up.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return shownChild<QWidget>(*root, QStringLiteral("posCartResizeHandle")); },
        5000));
}

TEST_F(SettingsRulesTest, OnePressSignsOutOtherDevicesAndKeepsThisOne)
{
    auto *page = openPage<SettingsSectionScreen>(QStringLiteral("/settings/section/devices"));
    ASSERT_TRUE(page);
    // Kept as a copy, because the session replaces its token when the other devices are signed
    // out. The change marks the end of the request, and the old token is looked up at the end.
    const std::optional<QString> before = context().auth->token();
    QWidget *revoke = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (revoke = shownChild<QWidget>(*page, QStringLiteral("devicesRevoke"))); },
        3000));
    // Sky-blue ink on a faint sky-blue ground, not a filled button.
    const QImage look =
        root->grab(QRect(revoke->mapTo(root.get(), QPoint()), revoke->size())).toImage();
    // Two pixels below the top edge, halfway across, is above the label, so this reads the ground
    // and not a letter.
    const QColor ground = look.pixelColor(look.width() / 2, 2);
    EXPECT_GT(ground.red(), 200) << ground.name().toStdString();
    EXPECT_GT(ground.blue(), ground.red() + 10) << ground.name().toStdString();
    // One matching pixel is enough, since smoothed letter edges blend into the ground. Red 2,
    // green 132, blue 199 would pass: 2 is under 60, 199 is more than 132 + 40, and 132 is over
    // 100.
    bool skyInk = false;
    for (int y = 0; y < look.height() && !skyInk; ++y)
        for (int x = 0; x < look.width() && !skyInk; ++x) {
            const QColor ink = look.pixelColor(x, y);
            skyInk = ink.red() < 60 && ink.blue() > ink.green() + 40 && ink.green() > 100;
        }
    EXPECT_TRUE(skyInk) << "the label in sky blue";
    QTest::mouseClick(revoke, Qt::LeftButton);
    // A second press while the first request runs sends nothing.
    QTest::mouseClick(revoke, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(root->findChild<ConfirmationDialog *>()) << "no question comes first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return context().auth->token() != before; }, 3000));
    EXPECT_EQ(backend.requestsTo("POST", "/users/me/revoke-sessions").size(), 1);
    // Taken after the last wait, so no events are processed while it is held. The new token must
    // belong to the owner and the old one must be gone.
    QMutexLocker lock(&demo->mutex);
    EXPECT_EQ(demo->tokens.value(*context().auth->token()), kOwnerEmail);
    EXPECT_FALSE(demo->tokens.contains(*before));
}
