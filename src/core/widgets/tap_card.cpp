/*
 * Turns a left click or a confirming key into one callback, and reports the card's role to
 * assistive technology. A press only arms the card; the release decides whether it was a tap.
 * Without a callback the input goes on to the base class.
 */
#include "core/widgets/tap_card.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>

namespace corvanta {

namespace {

// A card's role is asked each time: the toolkit keeps the interface it made first, which may be
// made while the card is still being built, before it is announced as a link.
class CardAccessible : public QAccessibleWidget
{
public:
    explicit CardAccessible(TapCard *card)
        : QAccessibleWidget(card)
    {}

    QAccessible::Role role() const override
    {
        // The cast holds because the constructor accepts nothing but a TapCard.
        const auto *card = static_cast<const TapCard *>(widget());
        return card->isLink() ? QAccessible::Link : QAccessibleWidget::role();
    }
};

QAccessibleInterface *cardAccessible(const QString &, QObject *object)
{
    auto *card = qobject_cast<TapCard *>(object);
    // Null tells Qt that this factory does not handle the object, so it goes on looking elsewhere.
    return card ? new CardAccessible(card) : nullptr;
}

} // namespace

TapCard::TapCard(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _onTap(std::move(onTap))
{
    // A static local is initialised once, so the factory is registered with the first card and not
    // again for each later one.
    static const bool installed = [] {
        QAccessible::installFactory(cardAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    if (_onTap) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
}

void TapCard::announceAsLink()
{
    _link = true;
}

void TapCard::mousePressEvent(QMouseEvent *event)
{
    _pressed = _onTap && event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TapCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the card before letting go cancels the tap. _pressed is set only when there is
    // a callback, so _onTap needs no check of its own below.
    const bool tapped = _pressed && rect().contains(event->position().toPoint());
    _pressed = false;
    if (tapped)
        _onTap();
    else
        QWidget::mouseReleaseEvent(event);
}

void TapCard::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (_onTap && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        _onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TapCard::clearContent()
{
    // Deleting a layout leaves its widgets alive, so they are deleted separately. Only direct
    // children are listed, because each takes its own descendants with it; a recursive list would
    // delete those twice.
    delete layout();
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

} // namespace corvanta
