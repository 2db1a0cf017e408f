#pragma once

#include "core/layout/shell_nav.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;

namespace corvanta {

class ModalSheet;
class StoreSwitcher;

// The sidebar of the wide layouts on the dark surface: the brand, the sections of the pages the
// roles may open, and the account area; collapsible to a rail of icons.
class Sidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kExpandedWidth = 250;
    static constexpr int kCollapsedWidth = 72;

    // The toggle sits on the sidebar's inner edge, over `overlay` (the shell). Built for the page
    // at `location`, so that the list is made once.
    Sidebar(ShellNav nav, bool startCollapsed, QString location, QWidget *overlay,
            QWidget *parent = nullptr);
    ~Sidebar() override;

    bool isCollapsed() const { return _collapsed; }
    void setCollapsed(bool collapsed);
    void setLocation(const QString &location);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void followSession();
    void rebuild();
    void placeToggle();

    ShellNav _nav;
    QStringList _builtRoles;
    QString _location;
    bool _collapsed;
    bool _short = false;
    QWidget *_content = nullptr;
    QPointer<QToolButton> _toggle;
};

// The navigation drawer of the slim wide layout and of phones that use a drawer.
namespace NavDrawer {

// Opens the drawer over the window of `context`; `switcher` builds the store switcher that the
// phone drawer carries in its header (nothing: the brand instead).
ModalSheet *open(QWidget *context, const ShellNav &nav, const QString &location,
                 const std::function<StoreSwitcher *(std::function<void()> onSwitched)> &switcher);

} // namespace NavDrawer

} // namespace corvanta
