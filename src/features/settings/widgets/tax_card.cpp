/*
 * Shows the shop's tax settings and sends changes to them through the provider. The on/off switch
 * is permanent, while the id, rate and pricing controls live in one details widget that is thrown
 * away and built anew whenever settings arrive, and exists only while tax is on. render() runs on
 * every change and keystroke and only updates texts, selections and enabled states, so it doesn't
 * disturb what is being typed. Switch and chip taps go straight to apply(); the two text fields
 * wait for the save button and go together to saveFields().
 */
#include "features/settings/widgets/tax_card.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/start_alignment.h"
#include "features/settings/providers/tax_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace corvanta {

namespace {

// The tax id's caption is the shop's own word (often Latin) and stays at the start edge in any
// direction, as its neighbours do.
QLabel *taxCaption(const QString &text, Qt::LayoutDirection direction)
{
    auto *label = new QLabel(text.toUpper());
    label->setProperty("muted", true);
    alignToStart(label, direction);
    return label;
}

SettingsSegmentedOption option(const QString &label, QRgb colour, const char *objectName)
{
    return {label, std::nullopt, QColor(colour), QString::fromLatin1(objectName)};
}

} // namespace

TaxCard::TaxCard(AppContext &app, bool wide, QWidget *parent)
    : SettingsCard(wide, AppIcons::percent, QColor(AppColors::teal500), QString(), QString(),
                   parent)
    , _app(app)
    , _provider(new TaxProvider(*app.api, *app.auth, *app.translator, this))
    , _switch(new SettingsSegmented(
          {option(app.translator->tr(QStringLiteral("settings.off")), AppColors::rose500, "taxOff"),
           option(app.translator->tr(QStringLiteral("settings.on")), AppColors::primary, "taxOn")}))
{
    setObjectName(QStringLiteral("taxCard"));
    body()->addWidget(_switch);
    // Index 1 is "on", matching the option order given in the constructor. Only the field being
    // changed is set in the value handed to apply(); the rate and pricing taps do the same.
    connect(_switch, &SettingsSegmented::tapped, this, [this](int index) {
        if (_provider->isLoading())
            return;
        _provider->apply({.taxEnabled = index == 1});
    });
    // The two signals need different slots: rebuildDetails() fills the fields from the settings
    // and so drops unsaved typing, while render() leaves the text alone.
    connect(_provider, &TaxProvider::settingsArrived, this, &TaxCard::rebuildDetails);
    connect(_provider, &TaxProvider::changed, this, &TaxCard::render);
    connect(_provider, &TaxProvider::saved, this, [this] {
        AppToast::success(this, _app.translator->tr(QStringLiteral("settings.tax.saved")));
    });
    connect(_provider, &TaxProvider::failed, this,
            [this](const QString &message) { AppToast::error(this, message); });
    render();
    _provider->load();
}

// Puts the shop's own name for the tax into a translated text. Until settings have arrived the
// name is empty.
QString TaxCard::withLabel(const char *key) const
{
    const std::optional<ShopTaxSettings> &settings = _provider->settings();
    return _app.translator->trParams(
        QString::fromLatin1(key),
        {{QStringLiteral("label"), settings ? settings->label : QString()}});
}

void TaxCard::rebuildDetails()
{
    // Deleting the widget also deletes the controls inside it, along with their signal
    // connections. All pointers to them are cleared at once, since render() takes a non-null
    // _details to mean that the others are valid too.
    delete _details;
    _details = nullptr;
    _taxId = _rate = nullptr;
    _save = nullptr;
    _rates = _pricing = nullptr;
    const std::optional<ShopTaxSettings> &settings = _provider->settings();
    if (settings && settings->enabled) {
        const Translator &t = *_app.translator;
        _details = new QWidget;
        auto *column = new QVBoxLayout(_details);
        column->setContentsMargins(0, 4, 0, 0);
        column->setSpacing(8);
        column->addWidget(taxCaption(settings->idLabel, layoutDirection()));
        _taxId = new QLineEdit(settings->taxId.value_or(QString()));
        _taxId->setObjectName(QStringLiteral("taxIdField"));
        styleSettingsField(_taxId);
        _save = new SettingsSaveButton(t);
        auto *idRow = new QHBoxLayout;
        idRow->setSpacing(8);
        idRow->addWidget(_taxId, 1);
        idRow->addWidget(_save);
        column->addLayout(idRow);

        column->addWidget(
            taxCaption(t.tr(QStringLiteral("settings.tax.defaultRate")), layoutDirection()));
        QList<SettingsSegmentedOption> chips;
        // The chips follow the order of settings->rates, so a chip's index is also the index of
        // its rate. The visible text uses the shop's number format, while the object name uses
        // rateText(), which doesn't depend on that format.
        for (double rate : settings->rates)
            chips.append({formatNumber(rate, *_app.format) + QLatin1Char('%'), std::nullopt,
                          QColor(AppColors::teal500),
                          QStringLiteral("taxRate_") + TaxProvider::rateText(rate)});
        _rates = new SettingsSegmented(chips, 4, true);
        column->addWidget(_rates);
        _rate = new QLineEdit(TaxProvider::rateText(settings->defaultRate));
        _rate->setObjectName(QStringLiteral("taxRateField"));
        _rate->setMaxLength(6);
        _rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // This limits which characters can be typed, not their order: "7.5" and "7..5" both pass,
        // and the text goes on to isDirty() and saveFields() as it stands.
        _rate->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), _rate));
        addFieldSuffix(_rate, QStringLiteral("%"));
        styleSettingsField(_rate);
        column->addWidget(_rate);

        column->addWidget(
            taxCaption(t.tr(QStringLiteral("settings.tax.pricing")), layoutDirection()));
        _pricing = new SettingsSegmented({option(t.tr(QStringLiteral("settings.tax.inclusive")),
                                                 AppColors::primary, "taxInclusive"),
                                          option(t.tr(QStringLiteral("settings.tax.exclusive")),
                                                 AppColors::primary, "taxExclusive")});
        column->addWidget(_pricing);
        body()->addWidget(_details);

        // Each keystroke renders again so that the save button follows whether the fields differ
        // from the stored values. By now every control that render() touches exists.
        connect(_taxId, &QLineEdit::textChanged, this, &TaxCard::render);
        connect(_rate, &QLineEdit::textChanged, this, &TaxCard::render);
        connect(_save, &QPushButton::clicked, this,
                [this] { _provider->saveFields(_taxId->text(), _rate->text()); });
        // The handler keeps its own copy of the rates the chips were built from, so an index still
        // fits if the provider's settings are replaced. With rates 5, 7.5 and 10, a tap on index 1
        // applies 7.5.
        const QList<double> rates = settings->rates;
        connect(_rates, &SettingsSegmented::tapped, this, [this, rates](int index) {
            _provider->apply({.taxRateDefault = rates.at(index)});
        });
        connect(_pricing, &SettingsSegmented::tapped, this,
                [this](int index) { _provider->apply({.pricesIncludeTax = index == 0}); });
    }
    // Needed when tax is off as well: the title, hint and switch must follow the new settings even
    // though no details were built.
    render();
}

void TaxCard::render()
{
    const std::optional<ShopTaxSettings> &settings = _provider->settings();
    setTexts(withLabel("settings.tax.title"), withLabel("settings.tax.desc"));
    if (!settings)
        setFootnote({});
    else if (!settings->enabled)
        setFootnote(withLabel("settings.tax.offHint"));
    else
        setFootnote(withLabel(settings->pricesIncludeTax ? "settings.tax.inclusiveHint"
                                                         : "settings.tax.exclusiveHint"));
    // -1 marks neither option while the settings are unknown, so the card doesn't claim that tax
    // is off before it knows.
    _switch->setSelected(settings ? (settings->enabled ? 1 : 0) : -1);
    _switch->setOptionsEnabled(!_provider->isLoading());
    // The details are built only from settings that are present, and the lines below read settings
    // without checking again. The provider must therefore not drop its settings while the details
    // stand.
    if (!_details)
        return;
    _taxId->setEnabled(!_provider->isLoading());
    _rate->setEnabled(!_provider->isLoading());
    _save->setState(_provider->isDirty(_taxId->text(), _rate->text()), _provider->isSaving());
    // indexOf() gives -1 when the default rate isn't one of the offered ones: with rates 5 and 10
    // and a default of 7.5, no chip matches and only the text field shows the rate.
    _rates->setSelected(int(settings->rates.indexOf(settings->defaultRate)));
    _pricing->setSelected(settings->pricesIncludeTax ? 0 : 1);
}

} // namespace corvanta
