#pragma once

#include "core/widgets/settings_kit.h"

#include <QCoroTask>

namespace corvanta {

class DevicesProvider;
struct AppContext;

// Signs the user out everywhere else, after a question; this device stays signed in.
class DevicesCard : public SettingsCard
{
    Q_OBJECT

public:
    DevicesCard(AppContext &app, bool wide, QWidget *parent = nullptr);

    QCoro::Task<> confirmRevoke();

private:
    void render();

    AppContext &_app;
    DevicesProvider *_provider;
    QPushButton *_revoke;
};

} // namespace corvanta
