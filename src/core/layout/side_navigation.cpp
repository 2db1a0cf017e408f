/*
 * Builds the side navigation in two forms, the fixed sidebar and the modal drawer, from the same
 * column of sections and account area. The sidebar throws its content away and builds it again
 * when its location, collapsed state, roles, language, direction or screen class changes. Its
 * toggle button lives outside that content, on the overlay, and is put back on the sidebar's edge
 * after a rebuild, move or resize. The drawer is built anew at each opening and does not follow
 * later changes.
 */
#include "core/layout/side_navigation.h"

#include "core/i18n/translator.h"
#include "core/layout/nav_tile.h"
#include "core/layout/store_switcher.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/start_alignment.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kHeaderHeight = 68;
// Inclusive: a window 860 high counts as short, one of 861 does not.
constexpr int kShortScreen = 860;
constexpr int kRailNarrowBelow = 120;
constexpr int kToggleSize = 28;
// Measured from the sidebar's top: 10 below the header of 68.
constexpr int kToggleTop = 78;
constexpr int kDrawerWidth = 288;

QWidget *logo(int size)
{
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("navLogo"));
    const QPixmap pixmap(QStringLiteral(":/images/logo.png"));
    if (pixmap.isNull())
        return new IconView(AppIcons::storefront, size * 3 / 4, QColor(Qt::white));
    image->setPixmap(pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return image;
}

// What addNavColumn hands down to its tiles, sections and account row. The tile height has no
// effect on compact tiles, which set their own.
struct ColumnLook
{
    bool collapsed = false;
    bool compact = false;
    bool showTitles = true;
    int tileHeight = 36;
};

// The sections and the account area of both side navigations. `beforeTap` runs before a tile
// navigates and before logout (the drawer closes first).
void addNavColumn(QVBoxLayout *column, const ShellNav &nav, const QString &location,
                  ColumnLook look, const std::function<void()> &beforeTap)
{
    const NavSections sections = navSections(visibleNavItems(nav.roles()));
    auto tilesOf = [&](const QList<NavItem> &items) {
        QList<NavTile *> tiles;
        for (const NavItem &item : items) {
            const QString path = item.path;
            // The tile calls through a reference to nav, so nav must live as long as the column:
            // the sidebar passes its member, the drawer a copy of its own. Path and beforeTap are
            // copied into the handler.
            tiles.append(new NavTile(
                item, nav.translator,
                {item.isActiveAt(location), look.collapsed, look.compact, look.tileHeight},
                [&nav, path, beforeTap] {
                    if (beforeTap)
                        beforeTap();
                    nav.go(path);
                }));
        }
        return tiles;
    };

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("navScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("navList"));
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(10, 8, 10, 8);
    listColumn->setSpacing(4);
    for (qsizetype i = 0; i < sections.sections.size(); ++i) {
        const auto &[group, items] = sections.sections[i];
        listColumn->addWidget(navSection(nav.translator.tr(navGroupTitleKey(group)), i == 0,
                                         look.showTitles, tilesOf(items)));
    }
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    // From here on outside the scroll area: the account part stays in view however long the list
    // is.
    column->addWidget(navRule());
    auto *account = new QVBoxLayout;
    account->setContentsMargins(10, 8, 10, 8);
    account->setSpacing(4);
    for (NavTile *tile : tilesOf(sections.account))
        account->addWidget(tile);
    account->addWidget(new NavAccountRow(nav.userName(), nav.roleLabel(), nav.translator,
                                         {look.collapsed, look.compact}, [&nav, beforeTap] {
                                             if (beforeTap)
                                                 beforeTap();
                                             nav.logout();
                                         }));
    // Until now the layout had no widget; adding it gives the tiles and the row their parent.
    column->addLayout(account);
}

} // namespace

// The toggle is a child of the overlay because half of it lies beyond the sidebar's edge, where a
// child of the sidebar would be cut off. The column must exist before rebuild, which adds the
// content to it.
Sidebar::Sidebar(ShellNav nav, bool startCollapsed, QString location, QWidget *overlay,
                 QWidget *parent)
    : QWidget(parent)
    , _nav(std::move(nav))
    , _location(std::move(location))
    , _collapsed(startCollapsed)
    , _toggle(new QToolButton(overlay))
{
    setObjectName(QStringLiteral("sidebar"));
    setProperty("navSurface", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _toggle->setObjectName(QStringLiteral("sidebarToggle"));
    _toggle->setFixedSize(kToggleSize, kToggleSize);
    _toggle->setCursor(Qt::PointingHandCursor);
    connect(_toggle, &QToolButton::clicked, this, [this] { setCollapsed(!_collapsed); });
    _toggle->show();
    connect(&_nav.auth, &AuthProvider::changed, this, &Sidebar::followSession);
    rebuild();
}

Sidebar::~Sidebar()
{
    delete _toggle;
}

void Sidebar::setCollapsed(bool collapsed)
{
    if (collapsed == _collapsed)
        return;
    _collapsed = collapsed;
    rebuild();
}

void Sidebar::setLocation(const QString &location)
{
    // A rebuild loses focus and scroll position, so the same location must not cause one.
    if (location == _location)
        return;
    _location = location;
    rebuild();
}

// Other roles open other pages; anything else of the session only renames the account row, which
// keeps the list's focus and scroll position.
void Sidebar::followSession()
{
    if (_nav.roles() != _builtRoles) {
        rebuild();
        return;
    }
    if (auto *account = _content->findChild<NavAccountRow *>())
        account->setUser(_nav.userName(), _nav.roleLabel());
}

void Sidebar::rebuild()
{
    // Comes first: it resizes the sidebar at once, and narrow is taken from the new width.
    setFixedWidth(_collapsed ? kCollapsedWidth : kExpandedWidth);
    const bool narrow = width() < kRailNarrowBelow;
    const QWidget *screen = window();
    _short = screen && screen->height() <= kShortScreen;
    delete _content;
    _builtRoles = _nav.roles();
    _content = new QWidget;
    auto *column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setFixedHeight(kHeaderHeight);
    auto *brand = new QHBoxLayout(header);
    brand->setContentsMargins(narrow ? 0 : 18, 0, 12, 0);
    brand->setSpacing(10);
    if (narrow) {
        brand->addWidget(logo(36), 0, Qt::AlignCenter);
    } else {
        brand->addWidget(logo(36));
        auto *titles = new QVBoxLayout;
        titles->setSpacing(0);
        // The product's name and its subtitle are fixed English texts in every language.
        auto *title = new QLabel(QStringLiteral("Corvanta"));
        title->setObjectName(QStringLiteral("navBrandTitle"));
        auto *subtitle = new QLabel(QStringLiteral("Point of Sale"));
        subtitle->setObjectName(QStringLiteral("navBrandSubtitle"));
        for (QLabel *line : {title, subtitle}) {
            alignToStart(line, layoutDirection());
            titles->addWidget(line);
        }
        brand->addLayout(titles, 1);
    }
    column->addWidget(header);
    // Headings need a wide column and a tall screen: an expanded sidebar at 900 high has them and
    // tiles of 36, at 800 it has lines and tiles of 32.
    addNavColumn(column, _nav, _location, {narrow, _short, !narrow && !_short, 36}, nullptr);
    layout()->addWidget(_content);

    // Expanded, left to right: false equals false, so it points left; collapsed it points right.
    // Right to left swaps both.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The chevron points toward the edge it moves to.
    const bool pointLeft = _collapsed == rtl;
    _toggle->setIcon(IconView::toIcon(pointLeft ? AppIcons::chevronLeft : AppIcons::chevronRight,
                                      18, QColor(AppColors::textSoft)));
    _toggle->setToolTip(_nav.translator.tr(_collapsed ? QStringLiteral("common.expandMenu")
                                                      : QStringLiteral("common.collapseMenu")));
    _toggle->setAccessibleName(_toggle->toolTip());
    placeToggle();
}

// Centres the button on the edge toward the page, which is the left one in right-to-left layouts.
// With the origin at 0 and a width of, say, 240, it starts at 226 and ends at 254. mapTo needs an
// ancestor, so nothing happens while the sidebar is outside the overlay; a later move or resize
// places it.
void Sidebar::placeToggle()
{
    if (!_toggle || !_toggle->parentWidget() || !_toggle->parentWidget()->isAncestorOf(this))
        return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QPoint origin = mapTo(_toggle->parentWidget(), QPoint(0, 0));
    const int edge = rtl ? origin.x() : origin.x() + width();
    _toggle->move(edge - kToggleSize / 2, origin.y() + kToggleTop);
    _toggle->raise();
}

void Sidebar::moveEvent(QMoveEvent *event)
{
    // The button is no child of the sidebar and does not move along by itself.
    QWidget::moveEvent(event);
    placeToggle();
}

void Sidebar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QWidget *screen = window();
    // Rebuilds when the height crosses the limit, not on each resize: 900 to 870 changes nothing,
    // 870 to 850 does.
    if (screen && (screen->height() <= kShortScreen) != _short)
        rebuild();
    placeToggle();
}

// The queued call is dropped by Qt if the sidebar is destroyed first.
void Sidebar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt is still telling every other widget, some of which the rebuild would delete.
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &Sidebar::rebuild, Qt::QueuedConnection);
}

ModalSheet *
NavDrawer::open(QWidget *context, const ShellNav &nav, const QString &location,
                const std::function<StoreSwitcher *(std::function<void()> onSwitched)> &switcher)
{
    auto *sheet = new ModalSheet(context, {0, kDrawerWidth, 1.0, ModalSheet::Options::Edge::start});
    sheet->setObjectName(QStringLiteral("navDrawer"));
    sheet->panel()->setProperty("navSurface", true);
    sheet->panel()->setProperty("drawer", true);
    const QWidget *screen = context->window();
    // Short screens are compact if they are wide too: 1280 by 800 gets tiles of 32 without
    // headings, 800 by 600 keeps headings and tiles of 44.
    const bool wide = screen->width() >= 1024;
    const bool compact = wide && screen->height() <= kShortScreen;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("navDrawerBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget;
    header->setFixedHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    // Serves as onSwitched for the switcher and as beforeTap for the column, so either way the
    // drawer closes.
    auto close = [sheet] { sheet->closeWith({}); };
    if (switcher) {
        row->addWidget(switcher(close), 1);
    } else {
        row->addWidget(logo(32));
        // The product's name, the same in every language.
        auto *title = new QLabel(QStringLiteral("CORVANTA"));
        title->setObjectName(QStringLiteral("navBrandTitle"));
        alignToStart(title, context->layoutDirection());
        row->addWidget(title, 1);
    }
    column->addWidget(header);
    column->addWidget(navRule());
    // The drawer's body may outlive nothing it reads: the shell's navigation is copied in.
    auto *kept = new ShellNav(nav);
    // The copy is freed with the body, whose tiles refer to it. Its auth and translator are still
    // references to the shell's.
    QObject::connect(body, &QObject::destroyed, [kept] { delete kept; });
    addNavColumn(column, *kept, location, {false, compact, !compact, wide ? 36 : 44}, close);
    sheet->setBody(body);
    sheet->open();
    return sheet;
}

} // namespace corvanta
