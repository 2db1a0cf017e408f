#pragma once

#include "core/widgets/settings_kit.h"

namespace corvanta {

class DevicesProvider;
struct AppContext;

// Signs the user out everywhere else with one press; this device stays signed in.
class DevicesCard : public SettingsCard
{
    Q_OBJECT

public:
    DevicesCard(AppContext &app, bool wide, QWidget *parent = nullptr);

private:
    void render();

    AppContext &_app;
    DevicesProvider *_provider;
    QPushButton *_revoke;
};

} // namespace corvanta
