#pragma once

#include <QWidget>

#include <functional>

namespace corvanta {

// A card that may be tapped as a whole: by a click inside it, or by Enter or Space while it has
// the keyboard focus. Without an action it is plain content and takes no focus.
class TapCard : public QWidget
{
    Q_OBJECT
public:
    explicit TapCard(std::function<void()> onTap, QWidget *parent = nullptr);

    // A card that leads to another page is announced to screen readers as a link.
    void announceAsLink();
    bool isLink() const { return _link; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Redraws the card's children for the current window width.
    void clearContent();

private:
    std::function<void()> _onTap;
    bool _pressed = false;
    bool _link = false;
};

} // namespace corvanta
