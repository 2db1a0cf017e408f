#pragma once

#include <QWidget>

namespace corvanta {

struct AppContext;
class Router;

// The page of the device's printers; its back control returns to where the user came from.
class SettingsPrintersScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 768;
    static constexpr int kMaximumContentWidth = 720;

    SettingsPrintersScreen(AppContext &app, Router *router, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    AppContext &_app;
    Router *_router;
    QWidget *_content = nullptr;
    bool _builtWide = false;
};

} // namespace corvanta
