/*
 * Checks that changes of language, layout direction and market reach the widgets under a root
 * through LocaleScopes. The fixture builds a root, a screen below it and a leaf deeper down, each
 * counting its LanguageChange events. Rebuilds are queued, so a test makes a change, flushes the
 * posted events and then compares the counts with the rebuildRequested signals. The layout
 * direction is application-wide state shared by all tests in the process.
 */
#include "core/i18n/locale_scopes.h"

#include "core/i18n/translator.h"

#include "support/qt_printers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// Counts how often it was asked to re-read its texts.
class CountingWidget : public QWidget
{
public:
    using QWidget::QWidget;
    int retranslations = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        // Other changes, such as a new layout direction, arrive here too and must not count.
        if (event->type() == QEvent::LanguageChange)
            ++retranslations;
        QWidget::changeEvent(event);
    }
};

class LocaleScopesTest : public ::testing::Test
{
protected:
    LocaleScopesTest()
    {
        screen = new CountingWidget(&root);
        // The plain widget in between counts nothing, but the event has to get past it to reach
        // the leaf.
        leaf = new CountingWidget(new QWidget(screen));
    }
    // A test that ends in Arabic would otherwise leave the tests after it laid out right to left.
    ~LocaleScopesTest() override { QApplication::setLayoutDirection(Qt::LeftToRight); }

    std::vector<int> counts() const
    {
        // In the order root, screen, leaf: {0, 1, 1} means both descendants were told once and the
        // root was not.
        return {root.retranslations, screen->retranslations, leaf->retranslations};
    }

    Translator translator;
    CountingWidget root;
    CountingWidget *screen;
    CountingWidget *leaf;
};

UserInfo organisation(const char *country, const char *currency, const char *timezone)
{
    UserInfo user;
    user.organizationCountry = QString::fromLatin1(country);
    user.organizationCurrency = QString::fromLatin1(currency);
    // A null time zone leaves the member as constructed, which marketKeyOf() writes as "null".
    if (timezone)
        user.organizationTimezone = QString::fromLatin1(timezone);
    return user;
}

} // namespace

TEST_F(LocaleScopesTest, LanguageChangeRebuildsEveryChildOnceAfterTheEvent)
{
    LocaleScopes scopes(translator, &root);
    QSignalSpy rebuilds(&scopes, &LocaleScopes::rebuildRequested);
    // The queued rebuild, if one was asked for.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0})); // the start language rebuilds nothing

    translator.setLanguage("bn");
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0})); // not while the change is handled
    translator.setLanguage("hi"); // a second change before the rebuild adds none
    QCoreApplication::sendPostedEvents();
    // Two language changes before the flush end in one rebuild. The root itself gets no event,
    // just the widgets below it.
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(rebuilds.size(), 1);

    translator.setLanguage("en");
    QCoreApplication::sendPostedEvents();
    // A finished rebuild must not block the next one, so the counts go from 1 to 2.
    EXPECT_EQ(counts(), (std::vector<int>{0, 2, 2}));
}

TEST_F(LocaleScopesTest, ArabicAndUrduLayOutRightToLeft)
{
    LocaleScopes scopes(translator, &root);
    // The directions alternate, so a value left over from the step before fails the check.
    const struct
    {
        const char *language;
        Qt::LayoutDirection direction;
    } cases[] = {{"ar", Qt::RightToLeft},
                 {"bn", Qt::LeftToRight},
                 {"ur", Qt::RightToLeft},
                 {"en", Qt::LeftToRight}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        translator.setLanguage(QString::fromLatin1(c.language));
        // No events are flushed first: the direction has to be right when setLanguage() returns,
        // unlike the rebuild.
        EXPECT_EQ(QApplication::layoutDirection(), c.direction);
        EXPECT_EQ(leaf->layoutDirection(), c.direction);
    }
}

TEST_F(LocaleScopesTest, StartingInArabicLaysOutRightToLeft)
{
    // The language is set before LocaleScopes exists and never changes, so the constructor has to
    // apply the direction.
    const Translator arabic("ar");
    LocaleScopes scopes(arabic, &root);
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
}

TEST_F(LocaleScopesTest, MarketChangeBetweenSignedInStatesRebuilds)
{
    LocaleScopes scopes(translator, &root);
    QSignalSpy rebuilds(&scopes, &LocaleScopes::rebuildRequested);
    const auto bd = LocaleScopes::marketKeyOf(organisation("BD", "BDT", "Asia/Dhaka"));
    EXPECT_EQ(bd, "BD|BDT|Asia/Dhaka");
    EXPECT_EQ(LocaleScopes::marketKeyOf(organisation("BD", "USD", nullptr)), "BD|USD|null");
    EXPECT_EQ(LocaleScopes::marketKeyOf(std::nullopt), std::nullopt);

    // rebuildsAfter is a running total. A rebuild needs a change from one key to a different one:
    // BDT to USD makes 1. Signing out and in again passes through nullopt and stays at 1, although
    // the market differs. Kolkata to Calcutta makes 2, since keys are compared as text.
    const struct
    {
        const char *what;
        std::optional<QString> key;
        int rebuildsAfter;
    } steps[] = {
        {"signing in", bd, 0},
        {"same market", bd, 0},
        {"currency alone changes", QStringLiteral("BD|USD|Asia/Dhaka"), 1},
        {"signing out", std::nullopt, 1},
        {"another user signs in", QStringLiteral("IN|INR|Asia/Kolkata"), 1},
        {"time zone changes", QStringLiteral("IN|INR|Asia/Calcutta"), 2},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        scopes.setMarketKey(step.key);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(rebuilds.size(), step.rebuildsAfter);
        EXPECT_EQ(screen->retranslations, step.rebuildsAfter);
    }
}
