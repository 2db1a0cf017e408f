/*
 * Decides which settings tabs a user gets by role and builds the cards behind each tab, along with
 * the profile card that the single-section page also uses. The functions keep no state: they read
 * the session and preferences from the context when called, and the caller owns the sound flag and
 * passes it in with its setter. A caller first takes the tabs from settingsSectionsFor, then hands
 * the chosen id to settingsPanel. Buttons and links hold copies of the action functions, since
 * they run long after the building is done.
 */
#include "features/settings/screens/settings_sections.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/first_grapheme.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/settings_kit.h"
#include "features/settings/widgets/day_summary_card.h"
#include "features/settings/widgets/devices_card.h"
#include "features/settings/widgets/discount_limit_card.h"
#include "features/settings/widgets/pos_layout_cards.h"
#include "features/settings/widgets/shop_clock_card.h"
#include "features/settings/widgets/tax_card.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QString tr(const Translator &translator, const char *key)
{
    return translator.tr(QString::fromLatin1(key));
}

// An empty text becomes a dash, so the row does not look blank. The plain text format is needed
// because a QLabel otherwise guesses, and a name holding markup would be rendered instead of shown
// as typed.
QLabel *valueLabel(const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text.isEmpty() ? QStringLiteral("—") : text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Finds the active store by comparing ids. With no active id, or one that matches no store, the
// title falls back to a fixed name and the address and phone lines are left out.
QWidget *activeStoreCard(AppContext &app)
{
    const Translator &t = *app.translator;
    auto *card = new SettingsCard(true, AppIcons::storefront, QColor(AppColors::primary),
                                  tr(t, "settings.activeStore"), tr(t, "settings.activeStoreDesc"));
    card->setObjectName(QStringLiteral("activeStoreCard"));
    const std::optional<QString> &activeId = app.auth->activeStoreId();
    const StoreInfo *active = nullptr;
    for (const StoreInfo &store : app.auth->stores())
        if (activeId && store.id == *activeId)
            active = &store;
    auto *name = new QLabel(active ? active->name : QStringLiteral("CORVANTA"));
    name->setObjectName(QStringLiteral("activeStoreName"));
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textStyle", QStringLiteral("titleMedium"));
    card->body()->addWidget(name);
    if (active && !active->address.value_or(QString()).isEmpty()) {
        auto *address = new QLabel(*active->address);
        address->setTextFormat(Qt::PlainText);
        card->body()->addWidget(address);
    }
    if (active && !active->phone.value_or(QString()).isEmpty()) {
        auto *phone = new QLabel(*active->phone);
        phone->setTextFormat(Qt::PlainText);
        phone->setProperty("muted", true);
        card->body()->addWidget(phone);
    }
    return card;
}

QWidget *workspacePanel(AppContext &app, const SettingsActions &actions)
{
    const Translator &t = *app.translator;
    // A copy, not a reference: the links call it after this function has returned.
    const auto go = actions.go;
    QWidget *links = settingsGroup(
        tr(t, "settings.businessWorkspace"),
        {settingsLinkCard(AppIcons::store, QColor(AppColors::primary), tr(t, "store.manage"),
                          tr(t, "store.manageDesc"),
                          [go] { go(QStringLiteral("/settings/stores")); }),
         settingsLinkCard(AppIcons::group, QColor(AppColors::indigo500), tr(t, "staff.title"),
                          tr(t, "staff.desc"), [go] { go(QStringLiteral("/settings/users")); })});
    return settingsGroup({}, {activeStoreCard(app), links}, 24);
}

// One test picks the icon, description and button text together, so they cannot disagree. No user,
// or a user whose PIN state is missing, counts as having no PIN and gets the setup wording.
QWidget *securityCard(AppContext &app, const SettingsActions &actions)
{
    const Translator &t = *app.translator;
    const bool hasPin = app.auth->user() && app.auth->user()->hasSecurityPin.value_or(false);
    auto *card = new SettingsCard(true, hasPin ? AppIcons::verifiedUser : AppIcons::lockOutline,
                                  QColor(AppColors::rose500), tr(t, "security.title"),
                                  hasPin ? tr(t, "security.pinActiveStatus")
                                         : tr(t, "security.protectSensitiveActions"));
    card->setObjectName(QStringLiteral("securityCard"));
    card->setFootnote(tr(t, "security.pinProtectInfo"));
    auto *button = new QPushButton(
        (hasPin ? tr(t, "security.changePin") : tr(t, "security.setupPinBtn")).toUpper());
    button->setObjectName(QStringLiteral("securityPinButton"));
    button->setProperty("variant", QStringLiteral("tonal"));
    button->setProperty("tone", QStringLiteral("danger"));
    const auto open = actions.securityPin;
    QObject::connect(button, &QPushButton::clicked, card, [open, card] { open(card); });
    card->setTrailing(button);
    return card;
}

// Only owners get the security card; profile, devices and support are added whatever the role.
QWidget *accountPanel(AppContext &app, const SettingsActions &actions)
{
    const Translator &t = *app.translator;
    QList<QWidget *> cards{settingsProfileCard(app, actions, true)};
    if (app.auth->user() && app.auth->user()->hasAnyRole({Role::owner}))
        cards.append(securityCard(app, actions));
    cards.append(new DevicesCard(app, true));
    const auto go = actions.go;
    cards.append(settingsLinkCard(AppIcons::liveHelp, QColor(AppColors::teal500),
                                  tr(t, "support.navCard"), tr(t, "support.navCardDesc"),
                                  [go] { go(QStringLiteral("/support")); }));
    return settingsGroup({}, cards);
}

// Leaves out a card when the context lacks what it needs: no layout preferences means no layout
// card, and likewise for the printers and the day summary. Unlike SettingsSectionScreen::body, it
// asks for the till layout and adds the printers card and the device hint. Changes of the sound
// flag go to the caller through setSound.
QWidget *preferencesPanel(AppContext &app, bool soundEnabled,
                          const std::function<void(bool)> &setSound)
{
    const Translator &t = *app.translator;
    QList<QWidget *> cards{languageCard(*app.translator, true)};
    if (app.posLayoutPrefs)
        cards.append(new PosLayoutCard(t, *app.posLayoutPrefs, PosLayoutCard::Kind::till, true));
    if (app.makePrintersCard)
        cards.append(app.makePrintersCard(true));
    if (app.daySummaryPrefs)
        cards.append(new DaySummaryCard(t, *app.daySummaryPrefs, true));
    cards.append(soundCard(t, true, soundEnabled, setSound));
    auto *hint = new QLabel(tr(t, "settings.deviceScopeHint"));
    hint->setObjectName(QStringLiteral("deviceScopeHint"));
    hint->setProperty("muted", true);
    hint->setWordWrap(true);
    cards.append(hint);
    return settingsGroup({}, cards);
}

} // namespace

// Owners get all four tabs, admins who are not owners go without rules, and other roles or no user
// get only preferences and account. Those two are added unconditionally, so the list is never
// empty and a fallback to its first entry always finds one.
QList<SettingsSectionDef> settingsSectionsFor(const Translator &translator,
                                              const std::optional<UserInfo> &user)
{
    const bool manager = user && user->hasAnyRole({Role::owner, Role::admin});
    const bool owner = user && user->hasAnyRole({Role::owner});
    QList<SettingsSectionDef> sections;
    const auto add = [&](const char *id, const char *title, const char *description,
                         char16_t icon) {
        sections.append(
            {QString::fromLatin1(id), tr(translator, title), tr(translator, description), icon});
    };
    if (manager)
        add("workspace", "settings.tabWorkspace", "settings.tabWorkspaceDesc", AppIcons::business);
    add("preferences", "settings.tabPreferences", "settings.tabPreferencesDesc",
        AppIcons::settings);
    if (owner)
        add("rules", "settings.tabRules", "settings.tabRulesDesc", AppIcons::verifiedUser);
    add("account", "settings.tabAccount", "settings.tabAccountDesc", AppIcons::person);
    return sections;
}

QString settingsTaxTitle(const Translator &translator, const std::optional<UserInfo> &user)
{
    if (!user || !user->organizationTax)
        return {};
    return translator.trParams(QStringLiteral("settings.tax.title"),
                               {{QStringLiteral("label"), user->organizationTax->label}});
}

// Splits at spaces and skips empty parts, so doubled spaces make no difference: "ada  maria lopez"
// gives three words, of which the first two yield AM. A single word gives one letter, and an empty
// or all-space name gives the question mark.
QString settingsInitials(const QString &name)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString initials;
    // The explicit type makes both arguments qsizetype; a plain 2 is an int, and std::min could
    // not deduce one type from the two.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i)
        initials += firstGraphemeUpper(words.at(i));
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

// Does not check roles, so the caller should pass an id taken from settingsSectionsFor. Any id
// other than the three tested here gets the account panel, not just "account" itself. The sound
// arguments matter only to preferences.
QWidget *settingsPanel(AppContext &app, const SettingsActions &actions, const QString &id,
                       bool soundEnabled, const std::function<void(bool)> &setSound)
{
    if (id == u"workspace")
        return workspacePanel(app, actions);
    if (id == u"preferences")
        return preferencesPanel(app, soundEnabled, setSound);
    if (id == u"rules")
        return settingsGroup({}, {new ShopClockCard(app, true), new DiscountLimitCard(app, true),
                                  new TaxCard(app, true)});
    return accountPanel(app, actions);
}

// Shared by the account panel, which asks for the wide form, and the single-section page, which
// passes its own width. The values are read once here, so a changed name or e-mail shows only when
// the caller builds the card again. Without a user, name and e-mail show dashes.
QWidget *settingsProfileCard(AppContext &app, const SettingsActions &actions, bool wide)
{
    const Translator &t = *app.translator;
    const std::optional<UserInfo> &user = app.auth->user();
    auto *card = new SettingsCard(wide, AppIcons::person, QColor(AppColors::primary),
                                  tr(t, "settings.profile"), tr(t, "settings.profileDesc"));
    card->setObjectName(QStringLiteral("settingsProfileCard"));
    // No action means no button, so the click handler below always has a function to call.
    if (actions.editProfile) {
        auto *edit = new QToolButton;
        edit->setObjectName(QStringLiteral("settingsProfileEdit"));
        edit->setFixedSize(36, 36);
        edit->setIcon(IconView::toIcon(AppIcons::edit, 16, QColor(AppColors::primary)));
        edit->setIconSize({16, 16});
        edit->setToolTip(tr(t, "common.edit"));
        edit->setAccessibleName(tr(t, "common.edit"));
        const auto open = actions.editProfile;
        QObject::connect(edit, &QToolButton::clicked, card, [open, card] { open(card); });
        card->setTrailing(edit);
    }
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("settingsProfileRows"));
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(0);
    column->addWidget(settingsInfoRow(
        tr(t, "auth.name"),
        valueLabel(user ? user->name : QString(), QStringLiteral("settingsProfileName")), true));
    column->addWidget(settingsInfoRow(
        tr(t, "auth.email"),
        valueLabel(user ? user->email : QString(), QStringLiteral("settingsProfileEmail")), true));
    // Wrapping the roles in an optional gives both branches of the conditional a common type;
    // without a user the badge receives nullopt.
    column->addWidget(
        settingsInfoRow(tr(t, "settings.accessLevel"),
                        roleBadge(t, user ? std::optional(user->roles()) : std::nullopt), false));
    card->body()->addWidget(rows);
    return card;
}

} // namespace corvanta
