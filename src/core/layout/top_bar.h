#pragma once

#include "core/layout/shell_nav.h"
#include "core/router/nav_items.h"
#include "core/services/pos_layout.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace corvanta {

class StoreSwitcher;

enum class TopbarVariant { full, slim, compact };

// The bar above every signed-in page: the drawer's menu button where the layout uses a drawer,
// the store switcher, the breadcrumb trail on wide full bars, the support button and the
// language picker. It lays
// itself out by its own width.
class Topbar : public QWidget
{
    Q_OBJECT

public:
    struct Parts
    {
        std::function<StoreSwitcher *()> storeSwitcher;
        std::function<void()> openDrawer;
        // The current location's path, for the support button.
        std::function<QString()> currentPath;
        // Makes the language picker that ends the bar; no picker when empty.
        std::function<QWidget *()> languagePicker;
    };

    Topbar(ShellNav nav, Parts parts, TopbarVariant variant, MobileLayoutSpec phoneLayout,
           QWidget *parent = nullptr);

    void setLocation(const QString &location);

    // The crumb of a segment and where it leads.
    static QString labelForSegment(const Translator &translator, const QStringList &segments,
                                   int index);
    static QString targetPathFor(const QStringList &segments, int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    QWidget *trail();

    ShellNav _nav;
    Parts _parts;
    TopbarVariant _variant;
    MobileLayoutSpec _phoneLayout;
    QString _location;
    QWidget *_content = nullptr;
    int _builtFor = -1; // 0 phone, 1 narrow, 2 wide
};

// The phone bar at the bottom: up to four main pages, the one shown marked, and "More", which
// opens the sheet of every other page.
class BottomNav : public QWidget
{
    Q_OBJECT

public:
    BottomNav(ShellNav nav, std::function<void()> openMore, QWidget *parent = nullptr);

    void setLocation(const QString &location);

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();

    ShellNav _nav;
    std::function<void()> _openMore;
    QStringList _builtRoles;
    QString _location;
    QWidget *_content = nullptr;
};

// The bottom bar's items and the "More" sheet's items, by the roles' access.
QList<NavItem> bottomNavItems(const QStringList &roles);
QList<NavItem> moreMenuItems(const QStringList &roles);

// The item of the "More" sheet that the location belongs to, when no item of the bar does.
std::optional<NavItem> moreMenuItemAt(const QStringList &roles, const QString &location);

// Opens the "More" sheet with every other page and logout; the cell of `location` is marked.
void showMoreMenu(QWidget *context, const ShellNav &nav, const QString &location);

} // namespace corvanta
