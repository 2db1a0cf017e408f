#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QTimer>

#include <chrono>
#include <functional>

class QAbstractItemView;

namespace corvanta {

// Tells of a press held on a row of an item view. The click that ends such a press is swallowed,
// so the row does not also open or toggle.
class ItemLongPress : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kHold{500};

    ItemLongPress(QAbstractItemView *view, std::function<void(const QModelIndex &)> onLongPress);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *_view;
    std::function<void(const QModelIndex &)> _onLongPress;
    QTimer _hold;
    QPersistentModelIndex _pressed;
    QPoint _origin;
    bool _fired = false;
};

} // namespace corvanta
