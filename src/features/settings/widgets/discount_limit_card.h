#pragma once

#include "core/widgets/settings_kit.h"

class QLineEdit;

namespace corvanta {

class DiscountLimitProvider;
struct AppContext;

// The largest discount cashiers may give, in whole percent; 100 means no limit. The till reads
// the same value for a cashier.
class DiscountLimitCard : public SettingsCard
{
    Q_OBJECT

public:
    DiscountLimitCard(AppContext &app, bool wide, QWidget *parent = nullptr);

private:
    void render();

    AppContext &_app;
    DiscountLimitProvider *_provider;
    QLineEdit *_percent;
    SettingsSaveButton *_save;
};

} // namespace corvanta
