/*
 * Shows the settings either as a phone list of rows that lead to other pages or, in wider windows,
 * as navigation beside or above the panel of one section. Everything visible is made in rebuild,
 * which replaces the whole page and notes the width class, language and session shape it was made
 * for. Resizes, language changes and session changes compare against those notes and rebuild only
 * on a difference, because a rebuild discards the state of the cards. The chosen section and the
 * sound choice live in the screen itself and so survive it.
 */
#include "features/settings/screens/settings_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/platform/app_audio.h"
#include "core/platform/preferences.h"
#include "core/printing/printer_prefs.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/settings_kit.h"
#include "core/widgets/tap_card.h"

#include <QDate>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The content stops growing at this width, however wide the window gets; the rail's width is taken
// out of it, not added.
constexpr int kMaxContentWidth = 1152;
constexpr int kRailWidth = 248;

QString trKey(const Translator &translator, const char *key)
{
    return translator.tr(QString::fromLatin1(key));
}

// Plain text format keeps names and addresses that contain markup characters as they were typed.
// The properties carry the look to the style sheet, and without a style the label keeps the
// default text.
QLabel *line(const QString &text, const char *style = nullptr, bool muted = false)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (style)
        label->setProperty("textStyle", QString::fromLatin1(style));
    label->setProperty("muted", muted);
    return label;
}

// One row of the phone list: icon tile, title, an optional value and a chevron.
QWidget *listRow(const QString &objectName, char16_t icon, QColor accent, const QString &title,
                 const QString &value, std::function<void()> onTap)
{
    auto *row = new TapCard(std::move(onTap));
    row->setObjectName(objectName);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);
    layout->addWidget(settingsIconBox(icon, accent, 36));
    // The stretch gives the title all the spare width, which pushes the value and the chevron to
    // the far end of the row.
    layout->addWidget(line(title), 1);
    // An empty value adds no label at all, so callers pass an empty text for rows that only lead
    // somewhere.
    if (!value.isEmpty()) {
        QLabel *shown = line(value, "bodySmall", true);
        shown->setObjectName(QStringLiteral("settingsRowValue"));
        layout->addWidget(shown);
    }
    // Layouts mirror themselves for right-to-left languages, but the arrow has to be picked by
    // hand. The direction is read once, when the row is built.
    auto *chevron = new IconView(QGuiApplication::isRightToLeft() ? AppIcons::chevronLeft
                                                                  : AppIcons::chevronRight,
                                 20, QColor(AppColors::faint));
    chevron->setObjectName(QStringLiteral("settingsRowChevron"));
    layout->addWidget(chevron);
    return row;
}

// Puts the rows into one card with a thin line between neighbours: three rows get two lines, a
// single row none. The card has no margins of its own, since each row brings its padding.
QWidget *listGroup(const QString &caption, const QList<QWidget *> &rows)
{
    auto *box = new QFrame;
    box->setProperty("card", true);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto *divider = new QFrame;
            divider->setFixedHeight(1);
            divider->setStyleSheet(
                QStringLiteral("background: %1;").arg(QColor(AppColors::outline).name()));
            // Dividers start after the icon tiles, on the side where lines begin.
            const bool rtl = QGuiApplication::isRightToLeft();
            auto *indent = new QHBoxLayout;
            // The 60 is the row's left margin of 12, the icon tile of 36 and the spacing of 12, so
            // it must change along with listRow. Contents margins name physical sides and are not
            // mirrored, hence the swap.
            indent->setContentsMargins(rtl ? 0 : 60, 0, rtl ? 60 : 0, 0);
            indent->addWidget(divider);
            column->addLayout(indent);
        }
        column->addWidget(rows.at(i));
    }
    return settingsGroup(caption, {box}, 8);
}

} // namespace

SettingsScreen::SettingsScreen(AppContext &app, SettingsActions actions, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _actions(std::move(actions))
    , _scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("settingsScreen"));
    // Preferences may be absent; then, as when nothing was stored yet, sound counts as on.
    if (app.preferences)
        _soundEnabled =
            app.preferences->getBool(QString(AppAudio::kSoundEnabledPreference)).value_or(true);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);
    // After the frame: a card that changed the session may still be finishing its own work.
    connect(app.auth, &AuthProvider::changed, this, &SettingsScreen::rebuildIfShapeChanged,
            Qt::QueuedConnection);
    if (app.printerPrefs)
        connect(app.printerPrefs, &PrinterPrefs::changed, this, [this] {
            // Only the phone list, built below class 2, reads the printer profiles here, so the
            // wider layouts keep their cards.
            if (widthClass() < 2)
                rebuild();
        });
    rebuild();
}

// Gives the chosen section as long as the user may still see it, else the first one, as before any
// choice or after a role was lost. The choice itself is kept, so it applies again if the section
// comes back. The list of sections must not be empty.
QString SettingsScreen::currentSection() const
{
    const QList<SettingsSectionDef> sections =
        settingsSectionsFor(*_app.translator, _app.auth->user());
    for (const SettingsSectionDef &section : sections)
        if (section.id == _selectedSection)
            return section.id;
    return sections.first().id;
}

void SettingsScreen::selectSection(const QString &id)
{
    _selectedSection = id;
    rebuild();
}

void SettingsScreen::setSoundEnabled(bool enabled)
{
    // The member is set first, so the next rebuild shows the new choice even when no sound card is
    // on the page now. A card that is there gets changed in place, which spares the other cards a
    // rebuild.
    _soundEnabled = enabled;
    if (QWidget *card = findChild<QWidget *>(QStringLiteral("soundCard")))
        showSoundChoice(card, enabled);
    if (_app.preferences)
        _app.preferences->setBool(QString(AppAudio::kSoundEnabledPreference), enabled);
}

void SettingsScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The cards write their texts when built: a language chosen here (or anywhere) builds them
    // anew, once the change has reached every widget. A change of the shop's market sends the
    // same event; the cards follow that themselves, and keep what is being edited.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The first queued call stores the new language through rebuild, so further events
                // for the same change find nothing to do.
                if (_app.translator->language() != _builtLanguage)
                    rebuild();
            },
            Qt::QueuedConnection);
}

void SettingsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Within one class the layouts stretch by themselves; only crossing a threshold needs other
    // widgets.
    if (widthClass() != _builtWidthClass)
        rebuild();
}

int SettingsScreen::widthClass() const
{
    // The window's width, not the page's: the shell's sidebar takes part of the window.
    const int w = window()->width();
    // Tested from the widest down: 3 is the rail beside the panel, 2 the tab grid above it, 1 the
    // phone list with the identity chip and 0 the phone list alone.
    return w >= kRailFrom ? 3 : w >= kTabsFrom ? 2 : w >= kChipFrom ? 1 : 0;
}

// Joins the session data that the page is built from into one text, so that a single comparison
// tells whether a rebuild is due. Anything newly shown from the session has to be added here, or a
// change to it will not appear until something else rebuilds the page.
QString SettingsScreen::sessionShape() const
{
    const std::optional<UserInfo> &user = _app.auth->user();
    QStringList parts;
    if (user) {
        QStringList roles;
        for (Role role : user->roles())
            roles.append(roleWire(role));
        // A PIN state that is unknown counts as not set, just as the phone list shows it. The tax
        // title is included because it is itself worked out from the user.
        parts << user->name << user->email << roles.join(u',')
              << QString::number(user->hasSecurityPin.value_or(false))
              << settingsTaxTitle(*_app.translator, user);
    }
    parts << _app.auth->activeStoreId().value_or(QString());
    for (const StoreInfo &store : _app.auth->stores())
        parts << store.id << store.name << store.address.value_or(QString())
              << store.phone.value_or(QString());
    // The separator keeps neighbouring values apart: without it a name "ab" before "c" would equal
    // "a" before "bc".
    return parts.join(u'\n');
}

void SettingsScreen::rebuildIfShapeChanged()
{
    // The session also signals changes that the page does not show; rebuilding for those would
    // throw away text being typed in a card.
    if (sessionShape() != _builtShape)
        rebuild();
}

void SettingsScreen::rebuild()
{
    // These are noted before any widget is made, since the header reads the width class from the
    // member. They also describe exactly the state this page is built from, which the later
    // comparisons rely on.
    _builtWidthClass = widthClass();
    _builtLanguage = _app.translator->language();
    _builtShape = sessionShape();
    const bool tabbed = _builtWidthClass >= 2;
    const int padding = _builtWidthClass == 3 ? 32 : tabbed ? 24 : 16;

    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(padding, padding, padding, padding);
    auto *content = new QWidget;
    content->setMaximumWidth(kMaxContentWidth);
    outer->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(tabbed));
    if (tabbed) {
        column->addSpacing(24);
        const bool rail = _builtWidthClass == 3;
        // The panel gets the sound choice as a value and reports changes back to the screen, so
        // the screen remains the one place that holds it between rebuilds.
        QWidget *panel = settingsPanel(_app, _actions, currentSection(), _soundEnabled,
                                       [this](bool enabled) { setSoundEnabled(enabled); });
        panel->setObjectName(QStringLiteral("settingsPanel_") + currentSection());
        if (rail) {
            auto *row = new QHBoxLayout;
            row->setSpacing(32);
            // Aligned to the top, the rail and the panel keep their own heights instead of
            // stretching to the taller of the two. The panel's stretch gives it the width that the
            // fixed rail leaves.
            row->addWidget(navigation(true), 0, Qt::AlignTop);
            row->addWidget(panel, 1, Qt::AlignTop);
            column->addLayout(row);
        } else {
            column->addWidget(navigation(false));
            column->addSpacing(16);
            column->addWidget(panel);
        }
    } else {
        column->addSpacing(20);
        column->addWidget(phoneList());
    }
    column->addWidget(settingsCopyright(*_app.translator, QDate::currentDate().year()));
    // Takes up the spare height on a tall window, so the content stays at the top.
    column->addStretch(1);
    // The scroll area owns its widget and deletes the previous page here, then starts at the top
    // again. No pointer to a card may therefore be kept across a rebuild; setSoundEnabled looks
    // its card up by name for that reason.
    _scroll->setWidget(page);
}

QWidget *SettingsScreen::header(bool tabbed) const
{
    const Translator &t = *_app.translator;
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("settingsHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    QLabel *title = line(trKey(t, "settings.title"), tabbed ? "headlineSmall" : "titleLarge");
    title->setObjectName(QStringLiteral("settingsTitle"));
    titles->addWidget(title);
    if (tabbed) {
        row->addWidget(settingsIconBox(AppIcons::settings, QColor(AppColors::primary), 44));
        QLabel *description = line(trKey(t, "settings.desc"), nullptr, true);
        description->setWordWrap(true);
        titles->addWidget(description);
    }
    row->addLayout(titles, 1);
    // Below class 1 there is no room for the chip beside the title; on the phone list the user's
    // name still appears in the profile row.
    if (_builtWidthClass >= 1)
        row->addWidget(identityChip());
    return header;
}

// Shows initials, name and roles of the signed-in user. It also has to work without a user: the
// name becomes a dash, and the initials and roles are worked out from an empty name and no roles.
QWidget *SettingsScreen::identityChip() const
{
    const std::optional<UserInfo> &user = _app.auth->user();
    auto *chip = new QFrame;
    chip->setObjectName(QStringLiteral("settingsIdentityChip"));
    chip->setProperty("card", true);
    chip->setMaximumWidth(260);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 6, 12, 6);
    row->setSpacing(8);
    QLabel *initials = line(settingsInitials(user ? user->name : QString()), "titleSmall");
    initials->setObjectName(QStringLiteral("settingsInitials"));
    initials->setAlignment(Qt::AlignCenter);
    initials->setFixedSize(36, 36);
    initials->setProperty("tinted", true);
    row->addWidget(initials);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    const QString name = user && !user->name.isEmpty() ? user->name : QStringLiteral("—");
    QLabel *nameLine = line(name, "titleSmall");
    nameLine->setObjectName(QStringLiteral("settingsIdentityName"));
    texts->addWidget(nameLine);
    texts->addWidget(line(
        rolesLabel(*_app.translator, user ? std::optional(user->roles()) : std::nullopt).toUpper(),
        "labelSmall", true));
    row->addLayout(texts, 1);
    return chip;
}

// Makes one tab for each section the user may see. The rail is a single column with icon tiles and
// descriptions; otherwise the tabs sit two to a row with a small icon and the title only.
QWidget *SettingsScreen::navigation(bool rail)
{
    const QList<SettingsSectionDef> sections =
        settingsSectionsFor(*_app.translator, _app.auth->user());
    const QString current = currentSection();
    auto *nav = new QWidget;
    nav->setObjectName(rail ? QStringLiteral("settingsRail") : QStringLiteral("settingsGrid"));
    if (rail)
        nav->setFixedWidth(kRailWidth);
    auto *grid = new QGridLayout(nav);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(rail ? 4 : 8);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const SettingsSectionDef &section = sections.at(i);
        // The tap handler runs long after the local list is gone, so it captures its own copy of
        // the id.
        const QString id = section.id;
        auto *tab = new TapCard([this, id] { selectSection(id); });
        tab->setObjectName(QStringLiteral("settingsTab_") + id);
        // Lets the style sheet paint the tab's background, which a plain QWidget subclass does not
        // do by itself; the selected state could otherwise stay invisible.
        tab->setAttribute(Qt::WA_StyledBackground);
        setStyleState(tab, "selected", id == current);
        auto *layout = new QHBoxLayout(tab);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(10);
        const QColor colour(id == current ? AppColors::primary : AppColors::muted);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *title = line(section.title.toUpper(), "titleSmall");
        title->setWordWrap(!rail);
        texts->addWidget(title);
        if (rail) {
            layout->addWidget(settingsIconBox(section.icon, colour, 36));
            QLabel *description = line(section.description, "bodySmall", true);
            description->setWordWrap(true);
            texts->addWidget(description);
            layout->addLayout(texts, 1);
            grid->addWidget(tab, int(i), 0);
        } else {
            tab->setMinimumHeight(46);
            // Equal stretches on both sides hold the icon and title together in the middle of the
            // tab.
            layout->addStretch(1);
            layout->addWidget(new IconView(section.icon, 18, colour));
            layout->addLayout(texts);
            layout->addStretch(1);
            // With an odd count the last tab would leave a gap beside it, so it spans both
            // columns: of 5 tabs, the one at index 4 takes all of row 2.
            const bool lastAlone = i == sections.size() - 1 && sections.size() % 2 == 1;
            grid->addWidget(tab, int(i / 2), int(i % 2), 1, lastAlone ? 2 : 1);
        }
    }
    return nav;
}

// Builds the groups from top to bottom as the user's roles allow: workspace for owners and admins,
// preferences for everyone, rules for owners, then the account. Most rows only open a route; the
// security row runs an action instead. Without a user both role tests are false and the common
// groups remain.
QWidget *SettingsScreen::phoneList()
{
    const Translator &t = *_app.translator;
    const std::optional<UserInfo> &user = _app.auth->user();
    const bool manager = user && user->hasAnyRole({Role::owner, Role::admin});
    const bool owner = user && user->hasAnyRole({Role::owner});
    // The returned handler keeps the bare pointer until the tap, so the location must be a string
    // literal or otherwise live as long as the row.
    const auto go = [this](const char *location) {
        return [this, location] { _actions.go(QString::fromLatin1(location)); };
    };
    const QString notSetUp = trKey(t, "settings.notSetUp");
    const QString check = QStringLiteral("✓");
    QList<QWidget *> groups;
    if (manager) {
        QString storeName;
        // With no active store, or one that is not in the list, the name stays empty and the row
        // shows no value.
        for (const StoreInfo &store : _app.auth->stores())
            if (_app.auth->activeStoreId() == store.id)
                storeName = store.name;
        groups.append(
            listGroup(trKey(t, "settings.tabWorkspace"),
                      {listRow(QStringLiteral("settingsRow_stores"), AppIcons::storefront,
                               QColor(AppColors::primary), trKey(t, "settings.activeStore"),
                               storeName, go("/settings/stores")),
                       listRow(QStringLiteral("settingsRow_staff"), AppIcons::group,
                               QColor(AppColors::indigo500), trKey(t, "staff.title"), {},
                               go("/settings/users"))}));
    }
    // The printers row has three states: no value without printer preferences, the not-set-up text
    // when they hold no profile, and a tick from the first profile on.
    const bool printers = _app.printerPrefs && !_app.printerPrefs->profiles().isEmpty();
    groups.append(
        listGroup(trKey(t, "settings.tabPreferences"),
                  {listRow(QStringLiteral("settingsRow_preferences"), AppIcons::language,
                           QColor(AppColors::primary), trKey(t, "settings.appPreferences"),
                           t.language().toUpper(), go("/settings/section/preferences")),
                   listRow(QStringLiteral("settingsRow_printers"), AppIcons::print,
                           QColor(AppColors::slate600), trKey(t, "printers.title"),
                           _app.printerPrefs ? (printers ? check : notSetUp) : QString(),
                           go("/settings/printers"))}));
    if (owner)
        groups.append(
            listGroup(trKey(t, "settings.tabRules"),
                      {listRow(QStringLiteral("settingsRow_shopClock"), AppIcons::schedule,
                               QColor(AppColors::indigo500), trKey(t, "settings.shopClock"), {},
                               go("/settings/section/shop-clock")),
                       listRow(QStringLiteral("settingsRow_discountLimit"), AppIcons::percent,
                               QColor(AppColors::amber500), trKey(t, "settings.discountLimit"), {},
                               go("/settings/section/discount-limit")),
                       listRow(QStringLiteral("settingsRow_tax"), AppIcons::receiptLong,
                               QColor(AppColors::teal500), settingsTaxTitle(t, user), {},
                               go("/settings/section/tax"))}));
    QList<QWidget *> account{listRow(QStringLiteral("settingsRow_profile"), AppIcons::person,
                                     QColor(AppColors::primary), trKey(t, "settings.profile"),
                                     user ? user->name : QString(),
                                     go("/settings/section/profile"))};
    if (owner) {
        // The action is copied into the handler, and the screen is passed to it when the row is
        // tapped.
        const auto open = _actions.securityPin;
        // The user can be read without a test here, since owner is true only when there is one.
        account.append(listRow(QStringLiteral("settingsRow_security"), AppIcons::lockOutline,
                               QColor(AppColors::rose500), trKey(t, "security.title"),
                               user->hasSecurityPin.value_or(false) ? check : notSetUp,
                               [this, open] { open(this); }));
    }
    account.append(listRow(QStringLiteral("settingsRow_devices"), AppIcons::pointOfSale,
                           QColor(AppColors::sky500), trKey(t, "settings.devices"), {},
                           go("/settings/section/devices")));
    account.append(listRow(QStringLiteral("settingsRow_support"), AppIcons::liveHelp,
                           QColor(AppColors::teal500), trKey(t, "support.navCard"), {},
                           go("/support")));
    // Added last because the security row joins it only for owners, while profile, devices and
    // support are there for everyone.
    groups.append(listGroup(trKey(t, "settings.tabAccount"), account));
    auto *hint = line(trKey(t, "settings.deviceScopeHint"), "bodySmall", true);
    hint->setObjectName(QStringLiteral("deviceScopeHint"));
    hint->setWordWrap(true);
    groups.append(hint);
    return settingsGroup({}, groups, 20);
}

} // namespace corvanta
