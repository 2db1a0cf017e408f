/*
 * Keeps a list of toasts and a column of cards in step. Adding and dismissing edit the list and
 * raise the revision, then a redraw matches cards to toasts by sequence number, refills the layout
 * and places the stack in the window's corner. A card's close request comes back as a dismissal,
 * while a resize of the window repeats only the placement.
 */
#include "core/widgets/toast_stack.h"

#include <QEvent>
#include <QVBoxLayout>

namespace corvanta {

namespace {
constexpr int kCardSpacing = 8;
} // namespace

ToastStack::ToastStack(QWidget *window)
    : QWidget(window)
    , _layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("toastStack"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(kCardSpacing);
    // The stack sets its own geometry, so it has to hear of the window's resizes; the window must
    // not be null.
    window->installEventFilter(this);
}

void ToastStack::add(const ToastData &toast)
{
    if (toast.id)
        _toasts.removeIf([&toast](const ToastData &shown) { return shown.id == toast.id; });
    _toasts.prepend(toast);
    if (_toasts.size() > kMaxToasts)
        _toasts.resize(kMaxToasts);
    ++_revision;
    redraw();
}

void ToastStack::dismiss(int seq)
{
    if (_toasts.removeIf([seq](const ToastData &shown) { return shown.seq == seq; }) == 0)
        return;
    ++_revision;
    redraw();
}

void ToastStack::redraw()
{
    // A card keeps its own timer for as long as its toast stays in the list.
    QHash<int, ToastCard *> kept;
    for (const ToastData &toast : std::as_const(_toasts)) {
        // take() moves each card still in use out of the old map, so whatever remains there after
        // the loop belongs to toasts that are gone.
        ToastCard *card = _cards.take(toast.seq);
        if (!card) {
            card = new ToastCard(toast, this);
            connect(card, &ToastCard::closeRequested, this, &ToastStack::dismiss);
            card->show();
        }
        kept.insert(toast.seq, card);
    }
    // A card may be closing from its own button: let it finish before it goes.
    for (ToastCard *gone : std::as_const(_cards)) {
        gone->hide();
        gone->deleteLater();
    }
    _cards = kept;

    // Deleting a layout item leaves its card alive; the cards are then added again in list order.
    while (QLayoutItem *item = _layout->takeAt(0))
        delete item;
    for (const ToastData &toast : std::as_const(_toasts))
        _layout->addWidget(_cards.value(toast.seq));
    setVisible(!_toasts.isEmpty());
    place();
}

int ToastStack::cardWidth() const
{
    const int windowWidth = parentWidget()->width();
    // A window 400 wide gives 400 - 2 * 16 = 368, which place() puts at x = 400 - 16 - 368 = 16.
    return windowWidth >= kNarrowWindow ? kCardWidth : windowWidth - 2 * kMargin;
}

void ToastStack::place()
{
    const int width = cardWidth();
    for (ToastCard *card : std::as_const(_cards))
        card->setFixedWidth(width);
    _layout->activate();
    const int height = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    setGeometry(parentWidget()->width() - kMargin - width, kMargin, width, height);
    raise();
}

bool ToastStack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace corvanta
