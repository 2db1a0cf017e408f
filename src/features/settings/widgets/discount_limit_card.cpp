/*
 * Builds a settings card with a percent field and a save button, and keeps both in step with
 * DiscountLimitProvider. Edits to the field and the provider's changed signal both lead to
 * render(), which works out the look afresh from the field text and the provider's state. A loaded
 * value reaches the field through valueArrived, while saved and failed end in toasts.
 */
#include "features/settings/widgets/discount_limit_card.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/digit_field.h"
#include "features/settings/providers/discount_limit_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace corvanta {

DiscountLimitCard::DiscountLimitCard(AppContext &app, bool wide, QWidget *parent)
    : SettingsCard(wide, AppIcons::percent, QColor(AppColors::amber500),
                   app.translator->tr(QStringLiteral("settings.discountLimit")),
                   app.translator->tr(QStringLiteral("settings.discountLimitDesc")), parent)
    , _app(app)
    , _provider(new DiscountLimitProvider(*app.api, *app.translator, this))
    , _percent(new QLineEdit)
    , _save(new SettingsSaveButton(*app.translator))
{
    setObjectName(QStringLiteral("discountLimitCard"));
    auto *caption =
        new QLabel(app.translator->tr(QStringLiteral("settings.discountLimitLabel")).toUpper());
    caption->setProperty("muted", true);
    body()->addWidget(caption);
    _percent->setObjectName(QStringLiteral("discountLimitField"));
    // Three digits leave room for 100. What the number means is left to the provider, which gets
    // the text as typed.
    restrictToDigits(_percent, 3);
    styleSettingsField(_percent);
    addFieldSuffix(_percent, QStringLiteral("%"));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(_percent, 1);
    row->addWidget(_save);
    body()->addLayout(row);
    connect(_percent, &QLineEdit::textChanged, this, &DiscountLimitCard::render);
    connect(_save, &QPushButton::clicked, this, [this] { _provider->save(_percent->text()); });
    connect(_provider, &DiscountLimitProvider::changed, this, &DiscountLimitCard::render);
    // setText() emits textChanged when the text differs, so a new value also passes through
    // render().
    connect(_provider, &DiscountLimitProvider::valueArrived, this,
            [this](int percent) { _percent->setText(QString::number(percent)); });
    connect(_provider, &DiscountLimitProvider::saved, this, [this] {
        AppToast::success(this, _app.translator->tr(QStringLiteral("settings.discountLimitSaved")));
    });
    connect(_provider, &DiscountLimitProvider::failed, this,
            [this](const QString &message) { AppToast::error(this, message); });
    // Gives the card its first look before any signal has come. load() follows the connections so
    // that a signal it raises finds its listener.
    render();
    _provider->load();
}

void DiscountLimitCard::render()
{
    const QString text = _percent->text();
    // With 100 in the field the footnote says the limit is off; with 50 it shows the ordinary
    // hint.
    const bool off = DiscountLimitProvider::parsed(text) == 100;
    setFootnote(_app.translator->tr(off ? QStringLiteral("settings.discountLimitOff")
                                        : QStringLiteral("settings.discountLimitHint")));
    _percent->setEnabled(!_provider->isLoading());
    // The text is handed over on each call because edits are not pushed to the provider in
    // between.
    _save->setState(_provider->isDirty(text), _provider->isSaving());
}

} // namespace corvanta
