/*
 * Stacks the cart column from top to bottom: an optional bar of key hints, the cart tabs, and the
 * cart panel, which takes the height that is left. The layout id is fixed for the widget's life
 * and its spec decides the hints, the side, the density and the default width. The constructor
 * applies that default, and the host can replace it later through setColumnWidth.
 */
#include "features/pos/widgets/desktop_cart_sidebar.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/key_caps.h"
#include "core/keyboard/shortcut_table.h"
#include "core/providers/auth_provider.h"
#include "core/services/pos_layout.h"
#include "core/shop/tenders.h"
#include "core/theme/app_colors.h"
#include "core/widgets/elided_label.h"
#include "features/pos/widgets/cart_tabs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kShortcutsBarHeight = 40;

QWidget *hint(const QString &chord, const QString &label)
{
    auto *hint = new QWidget;
    auto *row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new KeyCaps(chord, KeyCapSize::xs));
    auto *text = new ElidedLabel(label.toUpper());
    text->setObjectName(QStringLiteral("posShortcutLabel"));
    row->addWidget(text);
    return hint;
}

} // namespace

DesktopCartSidebar::DesktopCartSidebar(AppContext &app, CartProvider &cart, PosKeyboard &keyboard,
                                       CartPanel::Actions actions, const QString &layoutId,
                                       QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _layoutId(layoutId)
{
    setObjectName(QStringLiteral("posCartSidebar"));
    // A QWidget subclass does not draw a style sheet background unless this is set.
    setAttribute(Qt::WA_StyledBackground);
    const PosLayoutSpec &spec = posLayoutSpec(layoutId);
    setProperty("cartSide", spec.cartSide);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only "none" leaves the bar out, and only "full" gives the long one; any other value gets the
    // short bar.
    if (spec.shortcutsBar != QLatin1String("none"))
        column->addWidget(shortcutsBar(spec.shortcutsBar == QLatin1String("full")));
    column->addWidget(new CartTabs(cart, *app.translator, *app.format, CartTabsVariant::header));
    _panel = new CartPanel(app, cart, keyboard, std::move(actions), spec.cartDensity);
    column->addWidget(_panel, 1);
    setColumnWidth(std::nullopt);
}

// A width from the host wins. Without one, the layout's fixed width applies only to a cart at the
// side with no percentage set; a bottom or percentage cart stays free to stretch. Fractions are
// rounded, so 359.6 becomes 360.
void DesktopCartSidebar::setColumnWidth(std::optional<double> width)
{
    const PosLayoutSpec &spec = posLayoutSpec(_layoutId);
    if (!width && spec.cartSide != QLatin1String("bottom") && spec.cartPercent <= 0)
        width = spec.cartWidth;
    if (width) {
        setFixedWidth(int(std::lround(*width)));
        return;
    }
    // setFixedWidth sets both limits, so both must be reset, or a column that was once fixed would
    // keep its old width.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
}

void DesktopCartSidebar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The divider faces the products: the top edge of a bottom cart, else the start edge.
    QPainter painter(this);
    painter.setPen(QColor(AppColors::outline));
    // Pixel columns count from 0, so the right edge of a column 360 wide is at 359; a line at
    // width() would fall outside the widget.
    if (posLayoutSpec(_layoutId).cartSide == QLatin1String("bottom"))
        painter.drawLine(0, 0, width(), 0);
    else if (layoutDirection() == Qt::RightToLeft)
        painter.drawLine(width() - 1, 0, width() - 1, height());
    else
        painter.drawLine(0, 0, 0, height());
}

QWidget *DesktopCartSidebar::shortcutsBar(bool full) const
{
    const Translator &translator = *_app.translator;
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("posShortcutsBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(kShortcutsBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(16);
    row->addWidget(hint(shortcutKeys(QStringLiteral("focusSearch")),
                        translator.tr(QStringLiteral("pos.searchShort"))));
    const std::optional<UserInfo> &user = _app.auth->user();
    // Without a signed-in user the tenders are asked for with no country.
    QStringList tenders =
        tendersFor(user ? user->organizationCountry : std::nullopt, TenderContext::quickPay);
    // mid() accepts a list shorter than the limit, so a country with one tender simply gets one
    // hint.
    tenders = tenders.mid(0, full ? 3 : 2);
    // Shortcut names count from 1: the first tender takes the keys of "tender1". The hints
    // therefore depend on the order of the list.
    for (qsizetype i = 0; i < tenders.size(); ++i)
        row->addWidget(hint(shortcutKeys(QStringLiteral("tender%1").arg(i + 1)),
                            translator.tr(tenderLabelKey(tenders.at(i)))));
    if (full)
        row->addWidget(hint(QStringLiteral("?"), translator.tr(QStringLiteral("shortcuts.more"))));
    row->addStretch(1);
    return bar;
}

} // namespace corvanta
