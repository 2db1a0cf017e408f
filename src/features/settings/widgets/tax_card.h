#pragma once

#include "core/widgets/settings_kit.h"

class QLineEdit;

namespace corvanta {

class TaxProvider;
struct AppContext;

// The shop's tax rules: on or off, the tax id, the default rate and whether prices include tax.
// The switches and chips save at once; the two fields save together with the save button.
class TaxCard : public SettingsCard
{
    Q_OBJECT

public:
    TaxCard(AppContext &app, bool wide, QWidget *parent = nullptr);

    TaxProvider &provider() const { return *_provider; }

private:
    // The parts that follow the settings' shape (their rates, on or off), with the fields filled.
    void rebuildDetails();
    void render();
    QString withLabel(const char *key) const;

    AppContext &_app;
    TaxProvider *_provider;
    SettingsSegmented *_switch;
    QWidget *_details = nullptr;
    QLineEdit *_taxId = nullptr;
    QLineEdit *_rate = nullptr;
    SettingsSaveButton *_save = nullptr;
    SettingsSegmented *_rates = nullptr;
    SettingsSegmented *_pricing = nullptr;
};

} // namespace corvanta
