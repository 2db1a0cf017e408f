#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractItemView;

namespace corvanta {

// The blue outline of the keyboard-active row of an item view. A row that becomes active is
// brought to the middle of the view, and of the scroll areas that hold the view, once; it is not
// scrolled again while it stays active.
class ActiveRowFrame : public QWidget
{
    Q_OBJECT
public:
    // `radius` matches the row's own corners: 0 for table rows. The view has its model already.
    ActiveRowFrame(QAbstractItemView *view, qreal radius);

    std::optional<int> activeRow() const { return _row; }
    void setActiveRow(std::optional<int> row);
    // Brings the active row to the middle of the view (after the view has been laid out).
    void reveal();

    // Where the outline is drawn, in the view's coordinates; empty when no row is marked.
    QRect outline() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void cover();

    QAbstractItemView *_view;
    QWidget *_viewport;
    qreal _radius;
    std::optional<int> _row;
};

} // namespace corvanta
