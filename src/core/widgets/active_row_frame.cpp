#include "core/widgets/active_row_frame.h"

#include "core/theme/app_colors.h"
#include "core/widgets/reveal_centred.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

namespace corvanta {

ActiveRowFrame::ActiveRowFrame(QAbstractItemView *view, qreal radius)
    : QWidget(view)
    , _view(view)
    , _viewport(view->viewport())
    , _radius(radius)
{
    setObjectName(QStringLiteral("activeRowFrame"));
    // A sibling of the viewport, not a child: the viewport moves its children when it scrolls.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    _viewport->installEventFilter(this);
    const auto repaint = [this] { update(); };
    connect(_view->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    if (QAbstractItemModel *model = _view->model()) {
        connect(model, &QAbstractItemModel::dataChanged, this, repaint);
        connect(model, &QAbstractItemModel::layoutChanged, this, repaint);
        connect(model, &QAbstractItemModel::modelReset, this, repaint);
        connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
        connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
    }
    cover();
}

void ActiveRowFrame::setActiveRow(std::optional<int> row)
{
    if (row == _row)
        return;
    _row = row;
    update();
    if (_row)
        reveal();
}

void ActiveRowFrame::reveal()
{
    // After the current layout pass, and only while the row is still the active one.
    QMetaObject::invokeMethod(
        this,
        [this, row = _row] {
            QAbstractItemModel *model = _view->model();
            if (!row || row != _row || !model || *row >= model->rowCount())
                return;
            _view->scrollTo(model->index(*row, 0), QAbstractItemView::PositionAtCenter);
            // A view as tall as its rows scrolls with the page that holds it.
            revealCentred(_view, outline());
            update();
        },
        Qt::QueuedConnection);
}

QRect ActiveRowFrame::outline() const
{
    const QAbstractItemModel *model = _view->model();
    if (!_row || !model || *_row < 0 || *_row >= model->rowCount())
        return {};
    QRect row;
    for (int column = 0; column < model->columnCount(); ++column)
        row = row.united(_view->visualRect(model->index(*_row, column)));
    if (row.isEmpty())
        return {};
    return row.translated(_viewport->pos());
}

bool ActiveRowFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Compared with the viewport kept at the start: the view may be half destroyed by now.
    if (watched == _viewport &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        cover();
        // A view as tall as its rows grows as they arrive, after the row was brought into view:
        // the page that holds it is scrolled again, so the active row stays in sight.
        if (event->type() == QEvent::Resize && _row)
            reveal();
    }
    return QWidget::eventFilter(watched, event);
}

void ActiveRowFrame::cover()
{
    setGeometry(_viewport->geometry());
    raise();
    update();
}

void ActiveRowFrame::paintEvent(QPaintEvent *)
{
    const QRect area = outline();
    if (area.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(AppColors::primary), 2));
    painter.setBrush(Qt::NoBrush);
    const QRectF box = QRectF(area.translated(-pos())).adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(box, _radius, _radius);
}

} // namespace corvanta
