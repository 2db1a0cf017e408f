/*
 * Builds the shared pieces of the purchase forms: cards with a title row, captions, number badges
 * and parted rows. purchaseFormCard puts a CardTitleRow first into a card's column layout, and
 * further content goes below it through cardColumn. On a resize the title row compares its width
 * with what title and actions ask for, and turns its one layout between row and column.
 */
#include "features/purchases/widgets/purchase_form_parts.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace corvanta {

CardTitleRow::CardTitleRow(char16_t icon, QWidget *title, const QList<QWidget *> &actions,
                           QWidget *parent)
    : QWidget(parent)
    , _row(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , _title(new QWidget)
{
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(12);
    auto *titleRow = new QHBoxLayout(_title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    titleRow->addWidget(new IconView(icon, 20, QColor(AppColors::primary)));
    titleRow->addWidget(title, 1);
    _row->addWidget(_title, 1);
    // Without actions _actions stays null, which resizeEvent takes as nothing to wrap.
    if (actions.isEmpty())
        return;
    _actions = new QWidget;
    _actions->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *actionRow = new QHBoxLayout(_actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    for (QWidget *action : actions)
        actionRow->addWidget(action);
    _row->addWidget(_actions);
}

void CardTitleRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!_actions)
        return;
    // The hints do not depend on the present direction, so the choice cannot flip back and forth
    // at one width. Hints of 200 and 150 need 200 + 12 + 150 = 362: at 361 the actions wrap, at
    // 362 they stay beside the title.
    const int needed = _title->sizeHint().width() + _row->spacing() + _actions->sizeHint().width();
    const bool wrapped = width() < needed;
    // Goes on only when the direction really changes, as turning the layout makes it arrange its
    // widgets again.
    if (wrapped == (_row->direction() == QBoxLayout::TopToBottom))
        return;
    _row->setDirection(wrapped ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Under the title the actions sit at its leading edge; back in the row the alignment is
    // cleared again.
    _row->setAlignment(_actions, wrapped ? Qt::AlignLeading : Qt::Alignment());
}

QFrame *purchaseFormCard(char16_t icon, QWidget *title, int padding,
                         const QList<QWidget *> &actions)
{
    auto *frame = new QFrame;
    frame->setProperty("purchaseCard", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    column->addWidget(new CardTitleRow(icon, title, actions));
    return frame;
}

QFrame *purchaseFormCard(char16_t icon, const QString &title, int padding,
                         const QList<QWidget *> &actions)
{
    auto *heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    return purchaseFormCard(icon, heading, padding, actions);
}

QVBoxLayout *cardColumn(QFrame *card)
{
    // The cast checks nothing: it holds for cards from purchaseFormCard, which installs a
    // QVBoxLayout. A card with another kind of layout must not be passed.
    return static_cast<QVBoxLayout *>(card->layout());
}

QLabel *purchaseFieldLabel(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setTextFormat(Qt::PlainText);
    label->setProperty("authFieldLabel", true);
    return label;
}

QLabel *itemNumberBadge(const QString &number)
{
    auto *badge = new QLabel(number);
    badge->setProperty("itemNumberBadge", true);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(28, 28);
    return badge;
}

QFrame *purchaseRowDivider()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("purchaseRowDivider"));
    line->setFixedHeight(1);
    return line;
}

void addPartedRow(QLayout &rows, QWidget *row)
{
    // Anything already in the layout counts as a row, so a caption put there first would get a
    // divider under it. Three rows added to an empty layout give five widgets: row, line, row,
    // line, row.
    if (rows.count() > 0)
        rows.addWidget(purchaseRowDivider());
    rows.addWidget(row);
}

} // namespace corvanta
