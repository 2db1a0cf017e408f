#pragma once

#include <QFrame>

namespace corvanta {

// The frame of one record that waits in the outbox: a white card with rounded corners and an
// amber border.
class PendingCard : public QFrame
{
    Q_OBJECT
public:
    explicit PendingCard(QWidget *child, QWidget *parent = nullptr);
};

} // namespace corvanta
