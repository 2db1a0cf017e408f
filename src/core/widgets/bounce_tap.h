#pragma once

#include <QWidget>

#include <functional>

namespace corvanta {

// Makes its content a tap target over its whole area (cards, grid tiles, paging and retry
// buttons). Motion is off, so a press gives no shrink-and-bounce: a tap only runs the action.
// Without an action it does nothing at all.
class BounceTap : public QWidget
{
    Q_OBJECT

public:
    explicit BounceTap(QWidget *content, std::function<void()> onTap = nullptr,
                       QWidget *parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    bool isTapEnabled() const { return static_cast<bool>(_onTap); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onTap;
    bool _pressed = false;
};

} // namespace corvanta
