/*
 * Lays a panel over a window, sizes it to its content and reports once how it was closed. The
 * sheet covers the window as its child, so presses and keys that the panel leaves unused arrive
 * here. Each way of closing goes through closeWith(), which emits `closed`; result() turns that
 * signal into a value to await. place() computes the geometry and runs on opening and again when
 * the window or the content changes size.
 */
#include "core/widgets/modal_sheet.h"

#include "core/theme/app_colors.h"
#include "core/theme/style_state.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

#include <QCoroSignal>

namespace corvanta {

namespace {

constexpr int kDialogMargin = 24;

// isVisibleTo() asks whether the widget would show along with its window, so a page hidden inside
// the panel is passed over.
bool takesTabFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
           widget->isVisibleTo(widget->window());
}

} // namespace

// `_panel` has to be declared before `_column`, which is built on it. The handle area starts
// without a parent and gets one when it joins the column.
ModalSheet::ModalSheet(QWidget *context, Options options)
    : QWidget(context->window())
    , _options(options)
    , _window(context->window())
    , _panel(new QFrame(this))
    , _handleArea(new QWidget)
    , _column(new QVBoxLayout(_panel))
{
    setObjectName(QStringLiteral("modalSheet"));
    _panel->setObjectName(QStringLiteral("modalSheetPanel"));
    _panel->setAttribute(Qt::WA_StyledBackground);
    auto *handle = new QWidget;
    handle->setObjectName(QStringLiteral("modalSheetHandle"));
    handle->setFixedSize(40, 4);
    auto *handleRow = new QVBoxLayout(_handleArea);
    handleRow->setContentsMargins(0, 10, 0, 6);
    handleRow->addWidget(handle, 0, Qt::AlignHCenter);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _column->addWidget(_handleArea);
    _window->installEventFilter(this);
    _panel->installEventFilter(this);
    // An explicit hide keeps the sheet from appearing together with its window before open() is
    // called.
    hide();
}

ModalSheet::~ModalSheet()
{
    // Whoever waits for the result must not wait for ever.
    if (!_closed) {
        _closed = true;
        Q_EMIT closed(QVariant());
    }
}

void ModalSheet::setBody(QWidget *body)
{
    // The sheet owns its body: an earlier one is deleted at once, so pointers to it must not be
    // used after this call.
    delete _body;
    _body = body;
    _column->addWidget(_body, 1);
}

void ModalSheet::open()
{
    place();
    show();
    raise();
    // The focus chain is a ring through the whole window, so the walk ends back at the panel and
    // must skip widgets outside it.
    for (QWidget *widget = _panel->nextInFocusChain(); widget != _panel;
         widget = widget->nextInFocusChain()) {
        if (_panel->isAncestorOf(widget) && takesTabFocus(widget)) {
            widget->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    // With nothing to focus inside, the panel takes the focus itself, so that Escape still reaches
    // the sheet and not the page.
    _panel->setFocusPolicy(Qt::StrongFocus);
    _panel->setFocus(Qt::PopupFocusReason);
}

void ModalSheet::closeWith(const QVariant &value)
{
    if (_closed)
        return;
    // Set before the signal goes out, so that neither a handler that closes again nor the
    // destructor emits a second answer.
    _closed = true;
    hide();
    Q_EMIT closed(value);
    // Deferred, because the call may come from a button inside the sheet whose handler is still
    // running.
    deleteLater();
}

// Call this before the sheet closes: `closed` is emitted once, and a later connection would miss
// it.
QCoro::Task<QVariant> ModalSheet::result()
{
    // Owned by the coroutine and not parented to the sheet, so it survives the sheet's deletion.
    auto answer = std::make_unique<SheetAnswer>();
    connect(this, &ModalSheet::closed, answer.get(), &SheetAnswer::given);
    // The sheet may be gone once this resumes: nothing of it is touched after the wait.
    SheetAnswer *waiting = answer.get();
    const QVariant value = co_await qCoro(waiting, &SheetAnswer::given);
    co_return value;
}

void ModalSheet::place()
{
    if (!_window)
        return;
    setGeometry(_window->rect());
    const QSize room = _window->size();
    _dialog = room.width() >= _options.dialogFrom;
    _handleArea->setVisible(!_dialog && _options.edge == Options::Edge::none);
    // The corners follow the property in the style sheet. Polishing again only on a change keeps
    // a re-placing from asking for another one.
    if (_panel->property("sheet") != QVariant(!_dialog))
        setStyleState(_panel, "sheet", !_dialog);
    // For `start` in a right-to-left layout `atLeft` is false: a 420 wide panel in a 1400 wide
    // window then begins at 980.
    if (_options.edge != Options::Edge::none) {
        const int width = _dialog ? std::min(_options.dialogMaxWidth, room.width()) : room.width();
        const bool atLeft =
            (_options.edge == Options::Edge::start) != (layoutDirection() == Qt::RightToLeft);
        const int left = atLeft ? 0 : room.width() - width;
        _panel->setGeometry(left, 0, width, room.height());
        return;
    }
    // With a `dialogMaxWidth` of 380, an 800 by 600 window gives a dialog 380 wide and at most 552
    // high, so content wanting 700 is cut to 552 at top 24. As a bottom sheet in a 400 by 800
    // window, content wanting 300 spans the full width from top 500.
    const int width = _dialog ? std::min(_options.dialogMaxWidth, room.width() - 2 * kDialogMargin)
                              : room.width();
    // Wrapped text grows taller as the panel narrows, so the height is asked for at the chosen
    // width.
    const int wanted = _column->hasHeightForWidth() ? _column->totalHeightForWidth(width)
                                                    : _column->totalSizeHint().height();
    const int maxHeight = _dialog ? std::min(room.height() - 2 * kDialogMargin,
                                             int(room.height() * _options.dialogMaxHeight))
                                  : int(room.height() * _options.sheetMaxHeight);
    const int height = std::min(wanted, maxHeight);
    const int top = _dialog ? (room.height() - height) / 2 : room.height() - height;
    _panel->setGeometry((room.width() - width) / 2, top, width, height);
}

bool ModalSheet::eventFilter(QObject *watched, QEvent *event)
{
    // The panel follows its window, and its content when that changes size after opening (a
    // sheet that loads what it shows).
    const bool windowResized = watched == _window && event->type() == QEvent::Resize;
    const bool contentChanged = watched == _panel && event->type() == QEvent::LayoutRequest;
    // Before opening there is nothing to follow, since open() places the sheet itself.
    if ((windowResized || contentChanged) && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void ModalSheet::mousePressEvent(QMouseEvent *event)
{
    // A press on a bare part of the panel also arrives here and must not count as one on the veil.
    if (_panel->geometry().contains(event->position().toPoint()))
        return;
    if (_dismissible)
        closeWith(QVariant());
    else
        Q_EMIT dismissRefused();
}

void ModalSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (_dismissible)
            closeWith(QVariant());
        else
            Q_EMIT dismissRefused();
        return;
    }
    // Keys the panel does not use stop here rather than reach the page below.
    event->accept();
}

void ModalSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), withAlpha(AppColors::text, 102));
}

bool ModalSheet::focusNextPrevChild(bool next)
{
    QWidget *current = focusWidget();
    if (!current)
        return false;
    // The test follows the step, so the walk goes once round the ring and may come back to the
    // starting widget when it is the sole stop.
    QWidget *candidate = current;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (_panel->isAncestorOf(candidate) && takesTabFocus(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != current);
    // Reporting the key as handled keeps Qt from moving the focus out to the page.
    return true;
}

} // namespace corvanta
