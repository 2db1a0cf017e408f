#pragma once

#include "core/app_context.h"
#include "core/providers/auth_provider.h"
#include "demo_account_settings.h"
#include "demo_auth_state.h"
#include "domain/json.h"

#include "support/checked_picture.h"
#include "support/session_fixture.h"
#include "support/shop_fixture.h"
#include "support/shown_widgets.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace corvanta::test {

// The shop's owner in store "s1", against the dev server's demo organisation: its rules, stores,
// staff and invitations answer from memory, as they do when the program is run by hand.
class SettingsTest : public ShopTest
{
protected:
    static inline const QString kOwnerEmail = QStringLiteral("u-1@shop.test");

    SettingsTest()
        : demo(std::make_shared<fake::DemoAuthState>())
    {
        UserInfo owner = user(QStringLiteral("u-1"));
        owner.organizationTax = ShopTaxSettings::fromJson(
            parseJson(R"({"enabled":true,"taxId":"GST-77","defaultRate":5,"pricesIncludeTax":false,
                          "label":"GST","idLabel":"GSTIN","rates":[0,5,12,18]})")
                .toMap());
        owner.hasSecurityPin = false;
        owner.organizationCountry = QStringLiteral("IN");
        StoreInfo main = store(QStringLiteral("s1"));
        main.address = QStringLiteral("12 Main Street");
        main.phone = QStringLiteral("+911234567");
        saveSession(owner, {main, store(QStringLiteral("s2"))});
        QJsonArray stores;
        for (const StoreInfo &each : {main, store(QStringLiteral("s2"))})
            stores.append(qJson(each.toJson()));
        demo->stores = stores;
        addAccount(owner, "demo-password");
        UserInfo cashier = user(QStringLiteral("u-2"), QStringLiteral("s1"));
        cashier.name = QStringLiteral("Rina Das");
        cashier.setRoles({Role::cashier});
        addAccount(cashier, "demo-password");
        demo->shareStores();
        demo->tokens.insert(validToken(), kOwnerEmail);
        fake::installDemoAccountSettings(backend, demo);
    }

    static QJsonObject qJson(const JsonObject &object)
    {
        return QJsonDocument::fromJson(toJsonBytes(object)).object();
    }

    void addAccount(const UserInfo &who, const char *password)
    {
        demo->accounts.insert(who.email,
                              {QString::fromLatin1(password), qJson(who.toJson()), {}, true});
    }

    // The shown page of that type once the router has put it up.
    template <typename Page>
    Page *openPage(const QString &location, int width = kDesktopWidth, int height = 720)
    {
        if (!root)
            start();
        root->show();
        resize(width, height);
        app().router().go(location);
        Page *page = nullptr;
        const bool shownUp = QTest::qWaitFor(
            [&] {
                page = root->findChild<Page *>();
                return page && page->isVisible();
            },
            5000);
        // With two stores the window first names the store in use, for a moment.
        (void)QTest::qWaitFor(
            [&] { return !shownChild<QWidget>(*root, QStringLiteral("shopSplashOverlay")); }, 3000);
        return shownUp ? page : nullptr;
    }

    // Waits until nothing the page asked for is still under way: its requests are answered by
    // the time a later one is.
    void settle()
    {
        sendMarkerRequest(*context().api);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<fake::DemoAuthState> demo;
};

} // namespace corvanta::test
