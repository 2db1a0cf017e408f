#pragma once

#include "features/settings/screens/settings_sections.h"

#include <QWidget>

class QScrollArea;

namespace corvanta {

struct AppContext;

// The one page from which owners and admins reach everything that can be configured: tabs with
// their panels on wide windows, a grouped list of rows on narrow ones. The page is built anew
// when the width class, the tab or what it shows of the session changes; the cards inside keep
// their own state otherwise.
class SettingsScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kChipFrom = 640;
    static constexpr int kTabsFrom = 768;
    static constexpr int kRailFrom = 1024;

    SettingsScreen(AppContext &app, SettingsActions actions, QWidget *parent = nullptr);

    // The shown tab: the selected one when the user may see it, else the first.
    QString currentSection() const;
    void selectSection(const QString &id);
    bool soundEnabled() const { return _soundEnabled; }
    void setSoundEnabled(bool enabled);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int widthClass() const;
    QString sessionShape() const;
    void rebuildIfShapeChanged();
    void rebuild();
    QWidget *header(bool tabbed) const;
    QWidget *identityChip() const;
    QWidget *navigation(bool rail);
    QWidget *phoneList();

    AppContext &_app;
    SettingsActions _actions;
    QScrollArea *_scroll;
    bool _soundEnabled = true;
    QString _selectedSection = QStringLiteral("workspace");
    int _builtWidthClass = -1;
    QString _builtLanguage;
    QString _builtShape;
};

} // namespace corvanta
