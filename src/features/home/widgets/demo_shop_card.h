#pragma once

#include <QWidget>

namespace corvanta {

class Preferences;
class Translator;
class UrlLauncher;

// Invites a manager of a shop without sales to look at a demo shop on the web, until the card is
// closed on this device.
class DemoShopCard : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kDismissedPreference = QStringLiteral("home_demo_shop_dismissed");
    static inline const QString kDemoShopAddress = QStringLiteral("https://demo.corvanta.app/");

    // Shows nothing when the card was closed before (or without preferences to ask).
    DemoShopCard(const Translator &translator, Preferences *preferences, UrlLauncher *launcher,
                 QWidget *parent = nullptr);

    // Whether the preferences let the card show.
    static bool isWanted(const Preferences *preferences);

private:
    void dismiss();
    void open();

    Preferences *_preferences;
    UrlLauncher *_launcher;
};

} // namespace corvanta
