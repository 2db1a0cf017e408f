#pragma once

#include "core/widgets/settings_kit.h"

#include <QCoroTask>

class QPushButton;

namespace corvanta {

class ShopClockProvider;
struct AppContext;

// The zone of the shop's clock: automatic (the country's) or one of the shop zones. The choice is
// sent only with the save button; a saved zone moves every shop-day boundary at once.
class ShopClockCard : public SettingsCard
{
    Q_OBJECT

public:
    ShopClockCard(AppContext &app, bool wide, QWidget *parent = nullptr);

    ShopClockProvider &provider() const { return *_provider; }
    QCoro::Task<> openPicker();

private:
    void render();

    AppContext &_app;
    ShopClockProvider *_provider;
    QPushButton *_zone;
    SettingsSaveButton *_save;
};

} // namespace corvanta
