/*
 * Builds the widgets that the dark navigation columns are made of. A tile and the account row lay
 * themselves out once, in the constructor, from the look they are given, so another look needs a
 * new widget; the account row can still change its texts later, through setUser. Sections take
 * finished tiles and put them under a heading or a line. The helpers return widgets without a
 * parent, which pass to whatever layout they are added to.
 */
#include "core/layout/nav_tile.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/first_grapheme.h"
#include "core/widgets/icon_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

QFrame *navRule()
{
    auto *rule = new QFrame;
    rule->setObjectName(QStringLiteral("navRule"));
    rule->setFixedHeight(1);
    return rule;
}

NavTile::NavTile(const NavItem &item, const Translator &translator, Look look,
                 std::function<void()> onTap, QWidget *parent)
    : TapCard(std::move(onTap), parent)
    , _item(item)
    , _look(look)
{
    setObjectName(QStringLiteral("navTile"));
    // A plain widget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
    setProperty("active", look.active);
    setProperty("path", item.path);
    // Reached with the Tab key; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // Compact wins over the height: a compact tile asked for 44 is still 32 high.
    setFixedHeight(look.compact ? 32 : look.height);
    const QString label = translator.tr(item.labelKey);
    setAccessibleName(label);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(look.collapsed ? 0 : 12, 0, 8, 0);
    row->setSpacing(12);
    auto *icon = new IconView(item.icon, 20);
    icon->setObjectName(QStringLiteral("navTileIcon"));
    if (look.collapsed) {
        setToolTip(label);
        // Drops the right margin of 8 as well, which would push the centred icon 4 pixels to the
        // left.
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(icon, 0, Qt::AlignCenter);
        return;
    }
    row->addWidget(icon);
    auto *text = new ElidedLabel(label);
    text->setObjectName(QStringLiteral("navTileLabel"));
    row->addWidget(text, 1);
}

// The heading shows, or a line replaces it, or, for a first section without heading, neither does,
// as nothing stands above it to be parted from. The accessible name keeps the title in each case.
QWidget *navSection(const QString &title, bool isFirst, bool showTitle, QList<NavTile *> tiles)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("navSection"));
    section->setAccessibleName(title);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, isFirst ? 0 : 8, 0, 0);
    column->setSpacing(2);
    if (showTitle) {
        auto *heading = new QLabel(title.toUpper());
        heading->setObjectName(QStringLiteral("navSectionTitle"));
        heading->setContentsMargins(12, 4, 12, 4);
        column->addWidget(heading);
    } else if (!isFirst) {
        column->addWidget(navRule());
        column->addSpacing(6);
    }
    for (NavTile *tile : tiles)
        column->addWidget(tile);
    return section;
}

// The collapsed layout returns early and leaves _name and _roles null, which setUser reads as the
// sign to use the tooltip.
NavAccountRow::NavAccountRow(const QString &name, const QString &roleLabel,
                             const Translator &translator, Look look,
                             std::function<void()> onLogout, QWidget *parent)
    : QWidget(parent)
    , _avatar(new QLabel)
{
    setObjectName(QStringLiteral("navAccountRow"));
    const int avatarSize = look.compact ? 28 : 32;
    _avatar->setObjectName(QStringLiteral("navAvatar"));
    _avatar->setTextFormat(Qt::PlainText);
    _avatar->setAlignment(Qt::AlignCenter);
    _avatar->setFixedSize(avatarSize, avatarSize);
    auto *logout = new QToolButton;
    logout->setObjectName(QStringLiteral("navLogout"));
    logout->setToolTip(translator.tr(QStringLiteral("auth.logout")));
    logout->setAccessibleName(logout->toolTip());
    const int buttonSize = look.compact ? 32 : 36;
    logout->setFixedSize(buttonSize, buttonSize);
    QImage glyph = IconView::toIcon(AppIcons::logout, 18, withAlpha(AppColors::onPrimary, 190))
                       .pixmap(18, 18)
                       .toImage();
    // The glyph is flipped as an image, once: a later change of direction needs a new row.
    if (layoutDirection() == Qt::RightToLeft)
        glyph = glyph.mirrored(true, false);
    logout->setIcon(QIcon(QPixmap::fromImage(glyph)));
    connect(logout, &QToolButton::clicked, this, [onLogout] { onLogout(); });

    if (look.collapsed) {
        setUser(name, roleLabel);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(6);
        column->addWidget(_avatar, 0, Qt::AlignHCenter);
        column->addWidget(logout, 0, Qt::AlignHCenter);
        return;
    }
    setFixedHeight(look.compact ? 40 : 48);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 4, 0);
    row->setSpacing(10);
    row->addWidget(_avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    _name = new ElidedLabel;
    _name->setObjectName(QStringLiteral("navUserName"));
    _roles = new ElidedLabel;
    _roles->setObjectName(QStringLiteral("navUserRoles"));
    texts->addWidget(_name);
    texts->addWidget(_roles);
    row->addLayout(texts, 1);
    row->addWidget(logout);
    // Has to follow the creation of both labels; earlier, setUser would take the row for collapsed
    // and leave them empty.
    setUser(name, roleLabel);
}

void NavAccountRow::setUser(const QString &name, const QString &roleLabel)
{
    _avatar->setText(avatarLetter(name));
    if (!_name) {
        _avatar->setToolTip(name);
        return;
    }
    _name->setText(name);
    _roles->setText(roleLabel.toUpper());
}

} // namespace corvanta
