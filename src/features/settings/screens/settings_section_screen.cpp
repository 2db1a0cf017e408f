/*
 * Shows a single settings area, picked by its id, as a scrolling page under a header that leads
 * back. Each build goes through rebuild(), which records the width class, language and session
 * text it is made for and then swaps the page inside the scroll area. Resizes, language changes
 * and session changes are checked against that record, so the cards are replaced only when one of
 * these differs. The sound flag is kept by the screen rather than by its card, and so survives a
 * rebuild.
 */
#include "features/settings/screens/settings_section_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/platform/app_audio.h"
#include "core/platform/preferences.h"
#include "core/providers/auth_provider.h"
#include "core/widgets/page_header.h"
#include "core/widgets/settings_kit.h"
#include "features/settings/widgets/day_summary_card.h"
#include "features/settings/widgets/devices_card.h"
#include "features/settings/widgets/discount_limit_card.h"
#include "features/settings/widgets/pos_layout_cards.h"
#include "features/settings/widgets/shop_clock_card.h"
#include "features/settings/widgets/tax_card.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kSectionMaxWidth = 720;

// Sorts a width into three classes, tested from the largest down: 1100 gives 2, 800 gives 1 and
// 767 gives 0. Classes 1 and 2 share the wide cards and differ only in padding.
int widthClassOf(int width)
{
    return width >= 1024 ? 2 : width >= SettingsSectionScreen::kWideFrom ? 1 : 0;
}

} // namespace

SettingsSectionScreen::SettingsSectionScreen(AppContext &app, SettingsActions actions,
                                             QString sectionId, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _actions(std::move(actions))
    , _sectionId(std::move(sectionId))
    , _scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("settingsSectionScreen"));
    // Read before the first rebuild(), because body() hands the flag to the sound card. A missing
    // preference store and a value never saved both leave sound on.
    if (app.preferences)
        _soundEnabled =
            app.preferences->getBool(QString(AppAudio::kSoundEnabledPreference)).value_or(true);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);
    // Only the profile and the tax title read the session; the cards keep their state otherwise.
    connect(
        app.auth, &AuthProvider::changed, this,
        [this] {
            // Queued, so this runs after the code that emitted the signal has returned; a direct
            // call could delete a card that is still inside its own handler.
            if (shape() != _builtShape)
                rebuild();
        },
        Qt::QueuedConnection);
    rebuild();
}

void SettingsSectionScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The cards write their texts when built: a language chosen here (or anywhere) builds them
    // anew, once the change has reached every widget. A change of the shop's market sends the
    // same event; the cards follow that themselves, and keep what is being edited.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // If several such events are queued, the first rebuild records the new language,
                // and the later calls find it equal and do nothing.
                if (_app.translator->language() != _builtLanguage)
                    rebuild();
            },
            Qt::QueuedConnection);
}

void SettingsSectionScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Going from 800 to 900 stays in class 1 and keeps the cards; going from 760 to 770 moves from
    // 0 to 1 and builds the page anew.
    if (widthClassOf(width()) != _builtWidthClass)
        rebuild();
}

// Joins title, name and e-mail into one text that can be compared. Other ids give an empty string,
// which equals the recorded one, so a session change does not rebuild their cards.
QString SettingsSectionScreen::shape() const
{
    if (_sectionId != u"profile" && _sectionId != u"tax")
        return {};
    const std::optional<UserInfo> &user = _app.auth->user();
    return title() + u'\n' + (user ? user->name + u'\n' + user->email : QString());
}

QString SettingsSectionScreen::title() const
{
    const Translator &t = *_app.translator;
    if (_sectionId == u"preferences")
        return t.tr(QStringLiteral("settings.appPreferences"));
    if (_sectionId == u"shop-clock")
        return t.tr(QStringLiteral("settings.shopClock"));
    if (_sectionId == u"discount-limit")
        return t.tr(QStringLiteral("settings.discountLimit"));
    if (_sectionId == u"tax")
        return settingsTaxTitle(t, _app.auth->user());
    if (_sectionId == u"devices")
        return t.tr(QStringLiteral("settings.devices"));
    if (_sectionId == u"profile")
        return t.tr(QStringLiteral("settings.profile"));
    return t.tr(QStringLiteral("settings.title"));
}

QWidget *SettingsSectionScreen::body(bool wide)
{
    const Translator &t = *_app.translator;
    if (_sectionId == u"preferences") {
        QList<QWidget *> cards{languageCard(*_app.translator, wide)};
        if (_app.posLayoutPrefs)
            cards.append(
                new PosLayoutCard(t, *_app.posLayoutPrefs, PosLayoutCard::Kind::phone, wide));
        if (_app.daySummaryPrefs)
            cards.append(new DaySummaryCard(t, *_app.daySummaryPrefs, wide));
        cards.append(soundCard(t, wide, _soundEnabled, [this](bool enabled) {
            _soundEnabled = enabled;
            // Updates the card on display instead of calling rebuild(), which would delete the
            // card whose callback is running. It is looked up by name because the callback is made
            // before the card exists.
            if (QWidget *card = findChild<QWidget *>(QStringLiteral("soundCard")))
                showSoundChoice(card, enabled);
            if (_app.preferences)
                _app.preferences->setBool(QString(AppAudio::kSoundEnabledPreference), enabled);
        }));
        return settingsGroup({}, cards);
    }
    if (_sectionId == u"shop-clock")
        return new ShopClockCard(_app, wide);
    if (_sectionId == u"discount-limit")
        return new DiscountLimitCard(_app, wide);
    if (_sectionId == u"tax")
        return new TaxCard(_app, wide);
    if (_sectionId == u"devices")
        return new DevicesCard(_app, wide);
    if (_sectionId == u"profile")
        return settingsProfileCard(_app, _actions, wide);
    return nullptr;
}

void SettingsSectionScreen::rebuild()
{
    _builtWidthClass = widthClassOf(width());
    _builtLanguage = _app.translator->language();
    _builtShape = shape();
    const bool wide = _builtWidthClass >= 1;
    const int padding = _builtWidthClass == 2 ? 32 : wide ? 24 : 16;
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(padding, padding, padding, padding);
    auto *content = new QWidget;
    content->setMaximumWidth(kSectionMaxWidth);
    outer->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PageHeader::Options options;
    options.title = title();
    options.backTo = QStringLiteral("/settings");
    options.onBack = [go = _actions.go] { go(QStringLiteral("/settings")); };
    auto *header = new PageHeader(*_app.translator, _app.api->cache(), std::move(options));
    header->setObjectName(QStringLiteral("settingsSectionHeader"));
    column->addWidget(header);
    column->addSpacing(wide ? 24 : 16);
    if (QWidget *shown = body(wide)) {
        // A card that names itself, such as settingsProfileCard, keeps that name; only a nameless
        // one gets the general name.
        shown->setObjectName(shown->objectName().isEmpty() ? QStringLiteral("settingsSectionBody")
                                                           : shown->objectName());
        column->addWidget(shown);
    }
    column->addStretch(1);
    // The scroll area takes ownership of the new page and deletes the previous one with all its
    // cards.
    _scroll->setWidget(page);
}

} // namespace corvanta
