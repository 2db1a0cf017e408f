/*
 * Shows the shop's time zone on a button, next to a save button, and lets the user choose another
 * zone from a sheet. The provider holds the loaded setting, the chosen zone and the loading and
 * saving states; the card holds none of them and redraws from the provider on its changed signal.
 * A pick in the sheet goes to the provider's select(), and only a press on save calls its save().
 * The signals are connected before load() so that none of its results can arrive unheard.
 */
#include "features/settings/widgets/shop_clock_card.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/shop/time_zones.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/timezone_picker_sheet.h"
#include "features/settings/providers/shop_clock_provider.h"

#include <QHBoxLayout>

#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace corvanta {

ShopClockCard::ShopClockCard(AppContext &app, bool wide, QWidget *parent)
    : SettingsCard(wide, AppIcons::schedule, QColor(AppColors::indigo500),
                   app.translator->tr(QStringLiteral("settings.shopClock")),
                   app.translator->tr(QStringLiteral("settings.shopClockDesc")), parent)
    , _app(app)
    , _provider(new ShopClockProvider(*app.api, *app.auth, *app.translator, this))
    , _zone(new QPushButton)
    , _save(new SettingsSaveButton(*app.translator))
{
    setObjectName(QStringLiteral("shopClockCard"));
    setFootnote(app.translator->tr(QStringLiteral("settings.shopClockHint")));
    _zone->setObjectName(QStringLiteral("shopClockZone"));
    _zone->setProperty("variant", QStringLiteral("outlined"));
    _zone->setIcon(glyphIcon(AppIcons::expandMore, QColor(AppColors::muted), 18));
    // The button runs against the card's direction so that its arrow icon, normally drawn before
    // the text, comes after it: in a left-to-right card the button is right-to-left and the arrow
    // sits on the right.
    _zone->setLayoutDirection(Qt::RightToLeft == layoutDirection() ? Qt::LeftToRight
                                                                   : Qt::RightToLeft);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(_zone, 1);
    row->addWidget(_save);
    body()->addLayout(row);
    connect(_zone, &QPushButton::clicked, this, [this] { openPicker(); });
    connect(_save, &QPushButton::clicked, this, [this] { _provider->save(); });
    connect(_provider, &ShopClockProvider::changed, this, &ShopClockCard::render);
    connect(_provider, &ShopClockProvider::saved, this, [this] {
        AppToast::success(this, _app.translator->tr(QStringLiteral("settings.shopClockSaved")));
    });
    connect(_provider, &ShopClockProvider::failed, this,
            [this](const QString &message) { AppToast::error(this, message); });
    render();
    _provider->load();
}

QCoro::Task<> ShopClockCard::openPicker()
{
    // While a load or a save runs, a press does nothing, so the selection can't change under a
    // request.
    if (_provider->isLoading() || _provider->isSaving())
        co_return;
    // The card can be destroyed while the sheet is open; this guard turns null then, and it is
    // checked before any member is used again.
    QPointer<ShopClockCard> self(this);
    const std::optional<ShopTimezoneSetting> &setting = _provider->setting();
    const QList<ShopTimeZone> countryZones =
        setting ? shopTimeZonesForCountry(setting->country) : QList<ShopTimeZone>();
    // The rest of the table, compared by id, so that a zone of the shop's country isn't listed
    // twice. Before a setting has arrived countryZones is empty and the whole table lands here.
    QList<ShopTimeZone> otherZones;
    for (const ShopTimeZone &zone : shopTimeZoneTable()) {
        const bool inCountry =
            std::any_of(countryZones.cbegin(), countryZones.cend(),
                        [&zone](const ShopTimeZone &own) { return own.id == zone.id; });
        if (!inCountry)
            otherZones.append(zone);
    }
    auto *picker = new TimezonePickerSheet(
        *_app.translator, {_provider->selectedZone(), setting ? setting->autoTimezone : QString(),
                           countryZones, otherZones});
    auto *sheet = new ModalSheet(this, {});
    sheet->setObjectName(QStringLiteral("shopClockPicker"));
    const std::optional<QString> picked = co_await PickerSheet::pickIn(sheet, picker);
    if (!self || !picked)
        co_return;
    _provider->select(*picked);
}

void ShopClockCard::render()
{
    _zone->setText(_provider->zoneText());
    // Only loading greys the button out. During a save it stays enabled, and openPicker() itself
    // turns the press away.
    _zone->setEnabled(!_provider->isLoading());
    _save->setState(_provider->isDirty(), _provider->isSaving());
}

} // namespace corvanta
