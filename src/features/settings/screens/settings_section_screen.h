#pragma once

#include "features/settings/screens/settings_sections.h"

#include <QWidget>

class QScrollArea;

namespace corvanta {

struct AppContext;

// One settings area on its own page, for narrow windows: the phone list of the settings page
// leads here. An unknown id shows the settings title over an empty body.
class SettingsSectionScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 768;

    SettingsSectionScreen(AppContext &app, SettingsActions actions, QString sectionId,
                          QWidget *parent = nullptr);

    bool soundEnabled() const { return _soundEnabled; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString title() const;
    // What the page shows of the session; the cards follow the rest themselves.
    QString shape() const;
    QWidget *body(bool wide);
    void rebuild();

    AppContext &_app;
    SettingsActions _actions;
    QString _sectionId;
    QScrollArea *_scroll;
    bool _soundEnabled = true;
    int _builtWidthClass = -1;
    QString _builtLanguage;
    QString _builtShape;
};

} // namespace corvanta
