#pragma once

#include "core/widgets/toast_card.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace corvanta {

// The toasts being shown, newest first, as cards in the top right corner of the window that
// holds the stack. At most four: a fifth pushes the oldest out at once.
class ToastStack : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxToasts = 4;
    static constexpr int kMargin = 16;
    static constexpr int kCardWidth = 356;
    // Narrower windows get cards as wide as the window less the margins.
    static constexpr int kNarrowWindow = 420;

    explicit ToastStack(QWidget *window);

    // Replaces the shown toasts with the same id, when it has one, and shows the toast on top.
    void add(const ToastData &toast);
    // Removes the toast with that sequence number, when it is still shown.
    void dismiss(int seq);

    const QList<ToastData> &toasts() const { return _toasts; }
    // Counts the changes of the list.
    int revision() const { return _revision; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void place();
    int cardWidth() const;

    QList<ToastData> _toasts;
    int _revision = 0;
    QHash<int, ToastCard *> _cards;
    QVBoxLayout *_layout;
};

} // namespace corvanta
