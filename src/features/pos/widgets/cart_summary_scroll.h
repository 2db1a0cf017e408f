#pragma once

#include <QScrollArea>

namespace corvanta {

// The scroll area that holds a cart's money and its pay buttons under its lines: as tall as they
// are, so that nothing of it scrolls, up to the room its host leaves it; only beyond that room
// does it scroll, pay buttons and all. It follows the money as lines, a discount notice or a tax
// note come and go, not only when the host is resized.
class CartSummaryScroll : public QScrollArea
{
    Q_OBJECT

public:
    CartSummaryScroll(QWidget *money, QWidget *payRow, QWidget *parent = nullptr);

    // The most height the host can give; the money takes what it needs of it.
    void setRoom(int room);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    int _room = 0;
};

} // namespace corvanta
