/*
 * Shows a card whose one button asks a DevicesProvider to revoke the other devices. The provider
 * reports back by signals: changed redraws the button, while revoked and failed bring up a toast.
 * The busy state is held by the provider, and render copies it to the button.
 */
#include "features/settings/widgets/devices_card.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/progress_ring.h"
#include "features/settings/providers/devices_provider.h"

#include <QPushButton>

namespace corvanta {

DevicesCard::DevicesCard(AppContext &app, bool wide, QWidget *parent)
    : SettingsCard(wide, AppIcons::desktopWindows, QColor(AppColors::sky500),
                   app.translator->tr(QStringLiteral("settings.devices")),
                   app.translator->tr(QStringLiteral("settings.devicesDesc")), parent)
    , _app(app)
    , _provider(new DevicesProvider(*app.api, *app.auth, *app.translator, this))
    , _revoke(new QPushButton)
{
    setObjectName(QStringLiteral("devicesCard"));
    setFootnote(app.translator->tr(QStringLiteral("settings.revokeHint")));
    _revoke->setObjectName(QStringLiteral("devicesRevoke"));
    _revoke->setProperty("variant", QStringLiteral("tonal"));
    _revoke->setProperty("tone", QStringLiteral("sky"));
    _revoke->setAutoDefault(false);
    _revoke->setIconSize(QSize(16, 16));
    setTrailing(_revoke);
    connect(_revoke, &QPushButton::clicked, this, [this] { _provider->revokeOthers(); });
    connect(_provider, &DevicesProvider::changed, this, &DevicesCard::render);
    connect(_provider, &DevicesProvider::revoked, this, [this] {
        AppToast::success(this, _app.translator->tr(QStringLiteral("settings.revokeDone")));
    });
    connect(_provider, &DevicesProvider::failed, this,
            [this](const QString &message) { AppToast::error(this, message); });
    // The button was created without text, so this first call gives it its label.
    render();
}

// While the provider is busy the label gives way to a ring and the button is disabled, which also
// blocks a second click; once idle, the text returns and the icon is removed.
void DevicesCard::render()
{
    const bool busy = _provider->isBusy();
    _revoke->setEnabled(!busy);
    _revoke->setText(busy ? QString()
                          : _app.translator->tr(QStringLiteral("settings.revokeBtn")).toUpper());
    _revoke->setIcon(busy ? ProgressRing::toIcon(16, 2, QColor(AppColors::sky500)) : QIcon());
}

} // namespace corvanta
