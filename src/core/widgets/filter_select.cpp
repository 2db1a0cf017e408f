/*
 * Draws a push button as a select and gives it a menu of the options. The constructor finds the
 * words for the current value, fills the menu and connects a pick to the bold entry, the shown
 * words and the owner's callback. The words live in `_shown` while the button's own text stays
 * unset, so the size hints and the painting here measure and draw them directly.
 */
#include "core/widgets/filter_select.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace corvanta {

namespace {

constexpr int kSelectIconSize = 18;
constexpr int kSelectPadding = 12;

} // namespace

FilterSelect::FilterSelect(char16_t icon, QList<FilterOption> options, const QString &current,
                           std::function<void(const QString &)> onPick, QWidget *parent)
    : QPushButton(parent)
    , _icon(icon)
{
    setProperty("variant", QStringLiteral("select"));
    setCursor(Qt::PointingHandCursor);
    const auto found =
        std::find_if(options.cbegin(), options.cend(),
                     [&current](const FilterOption &o) { return o.value == current; });
    // Without a match the first label is shown although no menu entry is bold; without options the
    // words are empty.
    _shown = found != options.cend() ? found->label
                                     : (options.isEmpty() ? QString() : options.first().label);
    setAccessibleName(_shown);
    setMinimumHeight(44);
    auto *menu = new QMenu(this);
    for (const FilterOption &option : options) {
        QAction *action = menu->addAction(option.label);
        // The value travels with its action, so a pick is told apart by action even when two
        // options share a label.
        action->setData(option.value);
        if (option.value == current) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
    }
    // The pick shows at once: an owner that keeps the select rather than rebuilding it needs no
    // more. The owner is told last, as it may delete the select.
    connect(menu, &QMenu::triggered, this,
            [this, menu, onPick = std::move(onPick)](QAction *picked) {
                // Every entry is set again, which clears the bold of the earlier choice.
                for (QAction *action : menu->actions()) {
                    QFont font = action->font();
                    font.setBold(action == picked);
                    action->setFont(font);
                }
                _shown = picked->text();
                setAccessibleName(_shown);
                // Other words mean another sizeHint, so the layout has to ask again.
                updateGeometry();
                update();
                onPick(picked->data().toString());
            });
    setMenu(menu);
}

QSize FilterSelect::sizeHint() const
{
    // Words, two icons, a gap of 8 beside each and the padding at both ends: words 100 wide give
    // 100 + 36 + 16 + 24 = 176.
    return {fontMetrics().horizontalAdvance(_shown) + 2 * kSelectIconSize + 2 * 8 +
                2 * kSelectPadding,
            44};
}

QSize FilterSelect::minimumSizeHint() const
{
    // Room for both icons, three paddings and about four ellipsis widths; longer words are cut in
    // paintEvent.
    return {2 * kSelectIconSize + 3 * kSelectPadding +
                fontMetrics().horizontalAdvance(QStringLiteral("…")) * 4,
            44};
}

void FilterSelect::paintEvent(QPaintEvent *)
{
    // The frame from the style sheet; the icon, the words and the chevron drawn here so that the
    // words are cut with an ellipsis rather than the button growing.
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    // With this flag left on, the style could draw its own menu arrow besides the chevron below.
    option.features &= ~QStyleOptionButton::HasMenu;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect area = rect().adjusted(kSelectPadding, 0, -kSelectPadding, 0);
    const QPixmap lead = IconView::toIcon(_icon, kSelectIconSize, QColor(AppColors::muted))
                             .pixmap(kSelectIconSize, kSelectIconSize);
    const QPixmap chevron =
        IconView::toIcon(AppIcons::expandMore, kSelectIconSize, QColor(AppColors::muted))
            .pixmap(kSelectIconSize, kSelectIconSize);
    const int top = (height() - kSelectIconSize) / 2;
    // QRect::right() is the last pixel inside, hence the + 1. In a button 200 wide the area runs
    // from 12 to 187, so an icon on the right starts at 170 and fills up to 187.
    const int leadX = rtl ? area.right() - kSelectIconSize + 1 : area.left();
    const int chevronX = rtl ? area.left() : area.right() - kSelectIconSize + 1;
    painter.drawPixmap(leadX, top, lead);
    painter.drawPixmap(chevronX, top, chevron);
    // Both sides give up the same room, so one rectangle serves either direction; a button 200
    // wide leaves 176 - 52 = 124 for the words.
    const QRect words = area.adjusted(kSelectIconSize + 8, 0, -(kSelectIconSize + 8), 0);
    painter.setPen(QColor(AppColors::text));
    painter.setFont(font());
    painter.drawText(words, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                     fontMetrics().elidedText(_shown, Qt::ElideRight, words.width()));
}

} // namespace corvanta
