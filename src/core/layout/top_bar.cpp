/*
 * Builds the bars above and below a page and the sheet of further pages. Both bars keep one
 * _content widget, which rebuild() deletes and makes anew when the location, the language or the
 * bar's own condition changes: the width class for the top bar, the roles for the bottom bar. The
 * item tables are fixed and filtered by the roles on each call, so that bar, sheet and
 * moreMenuItemAt() agree. Taps go out through the callbacks in ShellNav and Parts; a bar does not
 * move its own mark but waits for setLocation().
 */
#include "core/layout/top_bar.h"

#include "core/i18n/translator.h"
#include "core/layout/store_switcher.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/tap_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Widths of the bar itself: up to 767 it is laid out as a phone, from 768 to 1023 as narrow, from
// 1024 as wide.
constexpr int kTopBarNarrowBelow = 1024;
constexpr int kTopBarPhoneBelow = 768;

// A colour of 0 leaves item.color unset, as for the bottom bar's items, which are coloured by
// being active or not. fromRgb() ignores alpha, so a hue that is given comes out opaque.
NavItem plainItem(const char *key, char16_t icon, const char *path, QRgb color = 0,
                  bool onlyWithoutSettings = false)
{
    NavItem item{QString::fromLatin1(key), icon, QString::fromLatin1(path)};
    if (color)
        item.color = QColor::fromRgb(color);
    item.onlyWithoutSettings = onlyWithoutSettings;
    return item;
}

const QList<NavItem> &bottomTable()
{
    static const QList<NavItem> table{
        plainItem("nav.home", AppIcons::home, "/home"),
        plainItem("nav.pos", AppIcons::pointOfSale, "/pos"),
        plainItem("nav.inventory", AppIcons::warehouse, "/inventory"),
        plainItem("nav.products", AppIcons::inventory, "/products"),
    };
    return table;
}

// Each entry carries a hue for its cell in the sheet. Profile alone sets onlyWithoutSettings.
const QList<NavItem> &moreTable()
{
    namespace MenuHues = AppColors::MenuHues;
    static const QList<NavItem> table{
        plainItem("nav.sales", AppIcons::receipt, "/sales", MenuHues::cyan),
        plainItem("nav.market-prices", AppIcons::priceChange, "/market-prices", MenuHues::lime),
        plainItem("nav.custom-barcodes", AppIcons::qrCode, "/custom-barcodes", MenuHues::blue),
        plainItem("nav.promotions", AppIcons::sell, "/promotions", MenuHues::pink),
        plainItem("nav.reports", AppIcons::barChart, "/reports", MenuHues::amber),
        plainItem("nav.expenses", AppIcons::accountBalanceWallet, "/expenses", MenuHues::green),
        plainItem("nav.purchases", AppIcons::shoppingCart, "/purchases", MenuHues::orange),
        plainItem("nav.suppliers", AppIcons::localShipping, "/suppliers", MenuHues::teal),
        plainItem("nav.customers", AppIcons::group, "/customers", MenuHues::indigo),
        plainItem("nav.activity", AppIcons::history, "/activity", MenuHues::purple),
        plainItem("nav.profile", AppIcons::person, "/profile", MenuHues::pink, true),
        plainItem("nav.settings", AppIcons::settings, "/settings", MenuHues::blueGrey),
    };
    return table;
}

// A pressable area with a style of its own.
TapCard *tapArea(std::function<void()> onTap)
{
    auto *area = new TapCard(std::move(onTap));
    area->setAttribute(Qt::WA_StyledBackground);
    return area;
}

// Asks first whether the key exists, so that callers can go on to another key or a fixed English
// word.
std::optional<QString> trOrNull(const Translator &translator, const QString &key)
{
    return translator.trExists(key) ? std::optional(translator.tr(key)) : std::nullopt;
}

} // namespace

QList<NavItem> bottomNavItems(const QStringList &roles)
{
    return visibleOf(bottomTable(), roles, false);
}

QList<NavItem> moreMenuItems(const QStringList &roles)
{
    return visibleOf(moreTable(), roles, false);
}

Topbar::Topbar(ShellNav nav, Parts parts, TopbarVariant variant, MobileLayoutSpec phoneLayout,
               QWidget *parent)
    : QWidget(parent)
    , _nav(std::move(nav))
    , _parts(std::move(parts))
    , _variant(variant)
    , _phoneLayout(std::move(phoneLayout))
{
    setObjectName(QStringLiteral("topbar"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Only these two variants fix the height here; a full bar takes the height that its content
    // and the layout around it give.
    if (_variant == TopbarVariant::compact)
        setFixedHeight(68);
    else if (_variant == TopbarVariant::slim)
        setFixedHeight(60);
    // Runs before a layout has given the bar its width; resizeEvent() builds again if the real
    // width falls in another class.
    rebuild();
}

void Topbar::setLocation(const QString &location)
{
    // A new location rebuilds the trail and the support button's mark together; the same one again
    // costs nothing.
    if (location == _location)
        return;
    _location = location;
    rebuild();
}

void Topbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The same classes as in rebuild(), and the two must stay alike, or the comparison with
    // _builtFor could rebuild on every resize. From 1100 to 1000 the kind goes from 2 to 1 and the
    // bar is rebuilt; from 1000 to 800 it stays 1.
    const int kind = width() < kTopBarPhoneBelow ? 0 : width() < kTopBarNarrowBelow ? 1 : 2;
    if (kind != _builtFor)
        rebuild();
}

void Topbar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt is still telling every other widget, some of which the rebuild would delete.
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &Topbar::rebuild, Qt::QueuedConnection);
}

void Topbar::rebuild()
{
    // Deleting the widget also takes it out of the layout, together with the store switcher and
    // the language picker on it. That is why Parts holds functions that make these two, and not
    // the widgets themselves.
    delete _content;
    const int w = width();
    _builtFor = w < kTopBarPhoneBelow ? 0 : w < kTopBarNarrowBelow ? 1 : 2;
    const bool narrow = w < kTopBarNarrowBelow;
    const bool phone = w < kTopBarPhoneBelow;
    // A slim bar of 1100 has the menu button and the switcher, at 800 only the switcher. A phone
    // bar of 400 has the menu button alone if its spec asks for a drawer, since the drawer's
    // header carries the switcher; otherwise it has the switcher alone. The trail needs a full bar
    // of at least 1024.
    const bool crumbs = _variant == TopbarVariant::full && !narrow;
    const bool menu =
        (_variant == TopbarVariant::slim && !narrow) || (phone && _phoneLayout.drawer);
    const bool switcher = !(menu && phone);

    _content = new QWidget;
    auto *row = new QHBoxLayout(_content);
    row->setContentsMargins(phone ? 12 : 20, 12, phone ? 12 : 20, 12);
    row->setSpacing(12);
    if (menu) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("topbarMenu"));
        button->setIcon(IconView::toIcon(AppIcons::menu, 22, QColor(AppColors::text)));
        button->setIconSize({22, 22});
        button->setToolTip(_nav.translator.tr(QStringLiteral("nav.more")));
        connect(button, &QToolButton::clicked, this, [this] { _parts.openDrawer(); });
        row->addWidget(button);
    }
    if (switcher && _parts.storeSwitcher)
        row->addWidget(_parts.storeSwitcher());
    if (crumbs) {
        auto *divider = new QFrame;
        divider->setObjectName(QStringLiteral("topbarDivider"));
        divider->setFixedSize(1, 24);
        row->addWidget(divider);
        row->addWidget(trail(), 1);
    } else {
        row->addStretch(1);
    }

    // Read once per rebuild, so the mark follows the page because setLocation() rebuilds. The
    // prefix also covers pages below /support; without a currentPath function the button stays
    // unmarked.
    const bool supportActive =
        _parts.currentPath && _parts.currentPath().startsWith(QStringLiteral("/support"));
    const bool showLabel = phone ? _phoneLayout.supportLabel : true;
    auto *support = tapArea([this] { _nav.go(QStringLiteral("/support")); });
    support->setObjectName(QStringLiteral("supportButton"));
    support->setProperty("active", supportActive);
    support->setToolTip(_nav.translator.tr(QStringLiteral("support.title")));
    support->setFixedHeight(36);
    auto *supportRow = new QHBoxLayout(support);
    supportRow->setContentsMargins(6, 0, showLabel ? 12 : 6, 0);
    supportRow->setSpacing(8);
    auto *glyph = new IconView(AppIcons::liveHelp, 16);
    glyph->setObjectName(QStringLiteral("supportGlyph"));
    glyph->setBadge(
        {QColor(supportActive ? AppColors::primaryContainer : AppColors::secondary), 24, 6});
    supportRow->addWidget(glyph);
    if (showLabel) {
        auto *label = new QLabel(_nav.translator.tr(QStringLiteral("support.short")));
        label->setObjectName(QStringLiteral("supportLabel"));
        supportRow->addWidget(label);
    }
    row->addWidget(support);
    if (_parts.languagePicker)
        row->addWidget(_parts.languagePicker());
    layout()->addWidget(_content);
}

// For /settings/users this gives three crumbs, leading to /pos, /settings and /settings/users,
// with a chevron before each but the first.
QWidget *Topbar::trail()
{
    auto *trail = new QWidget;
    trail->setObjectName(QStringLiteral("breadcrumbs"));
    auto *row = new QHBoxLayout(trail);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QStringList segments = _location.split(u'/', Qt::SkipEmptyParts);
    auto addCrumb = [&](const QString &label, bool isLast, const QString &target) {
        auto *crumb = tapArea([this, target] { _nav.go(target); });
        crumb->setObjectName(QStringLiteral("crumb"));
        crumb->setProperty("last", isLast);
        crumb->setProperty("target", target);
        if (isLast)
            crumb->setCursor(Qt::ArrowCursor);
        // The last crumb stands for the page shown, so it takes no taps.
        crumb->setEnabled(!isLast);
        auto *layout = new QHBoxLayout(crumb);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *text = new ElidedLabel(label);
        text->setObjectName(QStringLiteral("crumbLabel"));
        layout->addWidget(text);
        // The crumbs share the row's stretch and may shrink, but none grows past its text plus 8.
        // The stretch at the end of the row takes what is left, which keeps short crumbs together
        // at the start.
        crumb->setMaximumWidth(text->fontMetrics().horizontalAdvance(label) + 8);
        row->addWidget(crumb, 1);
    };
    // Every trail begins at the till; the till's own pages add nothing after it.
    const bool rootOnly = segments.isEmpty() || segments.first() == u"pos";
    addCrumb(_nav.translator.tr(QStringLiteral("nav.pos")), rootOnly, QStringLiteral("/pos"));
    for (int i = 0; !rootOnly && i < segments.size(); ++i) {
        // The icon font mirrors the chevron itself in right-to-left text.
        row->addWidget(new IconView(AppIcons::chevronRight, 16, QColor(AppColors::faint)));
        addCrumb(labelForSegment(_nav.translator, segments, i), i == segments.size() - 1,
                 targetPathFor(segments, i));
    }
    row->addStretch(1);
    return trail;
}

QString Topbar::labelForSegment(const Translator &translator, const QStringList &segments,
                                int index)
{
    const QString &segment = segments[index];
    // A long segment with a hyphen is taken for the id of a record: a UUID has 36 characters,
    // while custom-barcodes has 15 and goes on to the key lookup. The segment before it chooses
    // the word, so an id after sales reads as a receipt and one after an unlisted segment as
    // details.
    if (segment.size() > 20 && segment.contains(u'-')) {
        const QString previous = index > 0 ? segments[index - 1] : QString();
        if (previous == u"sales")
            return trOrNull(translator, QStringLiteral("sales.receipt"))
                .value_or(QStringLiteral("Receipt"));
        if (previous == u"products")
            return trOrNull(translator, QStringLiteral("inventory.product"))
                .value_or(QStringLiteral("Product"));
        return trOrNull(translator, QStringLiteral("common.details"))
            .value_or(QStringLiteral("Details"));
    }
    // Page names are tried before settings names, so a segment known to both gets the page's name.
    // One known to neither is shown with a capital: drafts becomes Drafts.
    if (const auto label = trOrNull(translator, QStringLiteral("nav.") + segment))
        return *label;
    if (const auto label = trOrNull(translator, QStringLiteral("settings.") + segment))
        return *label;
    return segment.isEmpty() ? segment : segment.left(1).toUpper() + segment.mid(1);
}

QString Topbar::targetPathFor(const QStringList &segments, int index)
{
    // The crumb right after products leads back to the list, not to the record. Elsewhere the path
    // is cut after the crumb's own segment: index 1 of a, b, c gives /a/b. The list must not be
    // empty, which trail() ensures by skipping its loop for an empty location.
    if (segments.first() == u"products" && index == 1)
        return QStringLiteral("/products");
    return u'/' + segments.mid(0, index + 1).join(u'/');
}

BottomNav::BottomNav(ShellNav nav, std::function<void()> openMore, QWidget *parent)
    : QWidget(parent)
    , _nav(std::move(nav))
    , _openMore(std::move(openMore))
{
    setObjectName(QStringLiteral("bottomNav"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The bar shows nothing of the session but the pages its roles open.
    connect(&_nav.auth, &AuthProvider::changed, this, [this] {
        if (_nav.roles() != _builtRoles)
            rebuild();
    });
    rebuild();
}

void BottomNav::setLocation(const QString &location)
{
    if (location == _location)
        return;
    _location = location;
    rebuild();
}

// Makes one cell for each page the roles open, then More, which is there even when they open none.
// Equal stretch gives the cells equal shares of the width.
void BottomNav::rebuild()
{
    delete _content;
    _builtRoles = _nav.roles();
    _content = new QWidget;
    auto *row = new QHBoxLayout(_content);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(0);
    auto addCell = [&](const QString &label, char16_t icon, bool active,
                       std::function<void()> onTap, const QString &path) {
        auto *cell = tapArea(std::move(onTap));
        cell->setObjectName(QStringLiteral("bottomNavCell"));
        cell->setProperty("active", active);
        cell->setProperty("path", path);
        auto *column = new QVBoxLayout(cell);
        column->setContentsMargins(2, 2, 2, 2);
        column->setSpacing(2);
        const QColor colour = active ? QColor(AppColors::primary) : withAlpha(Qt::black, 140);
        column->addWidget(new IconView(icon, active ? 26 : 24, colour), 0, Qt::AlignHCenter);
        auto *text = new ElidedLabel(label, 2);
        text->setObjectName(QStringLiteral("bottomNavLabel"));
        text->setAlignment(Qt::AlignCenter);
        // A fixed height keeps the icons and dots of neighbouring cells level, whatever the length
        // of their labels.
        text->setFixedHeight(24);
        column->addWidget(text);
        auto *dot = new QWidget;
        dot->setObjectName(QStringLiteral("bottomNavDot"));
        dot->setFixedSize(4, 4);
        dot->setAttribute(Qt::WA_StyledBackground);
        dot->setVisible(active);
        column->addWidget(dot, 0, Qt::AlignHCenter);
        row->addWidget(cell, 1);
    };
    for (const NavItem &item : bottomNavItems(_nav.roles())) {
        const QString path = item.path;
        addCell(
            _nav.translator.tr(item.labelKey), item.icon, item.isActiveAt(_location),
            [this, path] { _nav.go(path); }, path);
    }
    // More is no page: its path is empty and it stays unmarked, also when the page shown belongs
    // to the sheet.
    addCell(
        _nav.translator.tr(QStringLiteral("nav.more")), AppIcons::moreHoriz, false,
        [this] { _openMore(); }, QString());
    layout()->addWidget(_content);
}

void BottomNav::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt is still telling every other widget, some of which the rebuild would delete.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &BottomNav::rebuild, Qt::QueuedConnection);
}

// The bar is asked first, so a location that both lists claim belongs to the bar and gives
// nothing. Both lists are filtered by the same roles, so an item left out for them is not found
// here either.
std::optional<NavItem> moreMenuItemAt(const QStringList &roles, const QString &location)
{
    for (const NavItem &item : bottomNavItems(roles)) {
        if (item.isActiveAt(location))
            return std::nullopt;
    }
    for (const NavItem &item : moreMenuItems(roles)) {
        if (item.isActiveAt(location))
            return item;
    }
    return std::nullopt;
}

void showMoreMenu(QWidget *context, const ShellNav &nav, const QString &location)
{
    // Settled once for the whole sheet: at most one cell is marked, and none when the page shown
    // is on the bottom bar.
    const std::optional<NavItem> current = moreMenuItemAt(nav.roles(), location);
    auto *sheet = new ModalSheet(context, {1 << 30, 0, 0.9});
    sheet->setObjectName(QStringLiteral("moreMenu"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 16);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(nav.translator.tr(QStringLiteral("nav.more")));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    header->addWidget(title, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("moreMenuClose"));
    close->setIcon(IconView::toIcon(AppIcons::close, 20, QColor(AppColors::muted)));
    close->setToolTip(nav.translator.tr(QStringLiteral("common.close")));
    QObject::connect(close, &QToolButton::clicked, sheet, [sheet] { sheet->closeWith({}); });
    header->addWidget(close);
    column->addLayout(header);

    // The window's width counts, not that of context: 400 gives 3 columns, 600 gives 4 and 800
    // gives 5.
    const int screenWidth = context->window()->width();
    const int columns = screenWidth >= 768 ? 5 : screenWidth >= 520 ? 4 : 3;
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    int index = 0;
    // The sheet is gone by the time its action runs: the navigation is copied in.
    auto addCell = [&](const QString &label, char16_t icon, QColor colour, bool active,
                       std::function<void()> action) {
        // The action is copied into the tap handler, since the arguments of addCell are gone when
        // the tap comes. Closing goes first, so that the new page or the logout does not start
        // beneath an open sheet.
        auto *cell = tapArea([sheet, action] {
            sheet->closeWith({});
            action();
        });
        cell->setObjectName(QStringLiteral("moreMenuCell"));
        cell->setProperty("label", label);
        cell->setProperty("active", active);
        cell->setFixedHeight(104);
        auto *cellColumn = new QVBoxLayout(cell);
        auto *glyph = new IconView(icon, 24, colour);
        QColor tint = colour;
        tint.setAlpha(38);
        glyph->setBadge({tint, 48, 12});
        cellColumn->addWidget(glyph, 0, Qt::AlignHCenter);
        auto *text = new ElidedLabel(label, 2);
        text->setAlignment(Qt::AlignCenter);
        cellColumn->addWidget(text);
        // Fills row by row: with 5 columns the eighth cell, index 7, goes to row 1, column 2.
        grid->addWidget(cell, index / columns, index % columns);
        ++index;
    };
    for (const NavItem &item : moreMenuItems(nav.roles())) {
        const QString path = item.path;
        auto go = nav.go;
        addCell(nav.translator.tr(item.labelKey), item.icon, item.color.value_or(QColor()),
                current && current->path == path, [go, path] { go(path); });
    }
    // Added after the pages, so that logout is the last cell; being no page, it is never marked.
    addCell(nav.translator.tr(QStringLiteral("auth.logout")), AppIcons::logout,
            QColor(AppColors::error), false, nav.logout);
    column->addLayout(grid);
    sheet->setBody(body);
    sheet->open();
}

} // namespace corvanta
