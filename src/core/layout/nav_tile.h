#pragma once

#include "core/router/nav_items.h"
#include "core/widgets/tap_card.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <functional>

namespace corvanta {

class Translator;

// One destination of the dark side navigation: icon and label, or the icon alone with the label
// as tooltip when collapsed.
class NavTile : public TapCard
{
    Q_OBJECT

public:
    struct Look
    {
        bool active = false;
        bool collapsed = false;
        bool compact = false;
        int height = 36;
    };

    NavTile(const NavItem &item, const Translator &translator, Look look,
            std::function<void()> onTap, QWidget *parent = nullptr);

    const NavItem &item() const { return _item; }
    bool isActive() const { return _look.active; }

private:
    NavItem _item;
    Look _look;
};

// The thin line between parts of the dark navigation.
QFrame *navRule();

// A group of tiles under its heading, or under a thin line when the heading does not show.
QWidget *navSection(const QString &title, bool isFirst, bool showTitle, QList<NavTile *> tiles);

// The user's avatar letter, name, roles and the logout button.
class NavAccountRow : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        bool collapsed = false;
        bool compact = false;
    };

    NavAccountRow(const QString &name, const QString &roleLabel, const Translator &translator,
                  Look look, std::function<void()> onLogout, QWidget *parent = nullptr);

    // Shows another name and roles in the same widgets.
    void setUser(const QString &name, const QString &roleLabel);

private:
    QLabel *_avatar;
    // Absent when collapsed: the avatar's tooltip names the user.
    QLabel *_name = nullptr;
    QLabel *_roles = nullptr;
};

} // namespace corvanta
