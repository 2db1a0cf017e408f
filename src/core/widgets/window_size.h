#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace corvanta {

// Window widths, in logical pixels, at which shared components change their form.
namespace Breakpoints {
inline constexpr int medium = 640;
inline constexpr int wide = 768;
inline constexpr int large = 1024;
} // namespace Breakpoints

// Follows the size of the window that holds a widget, also after the widget moves to another
// window, and tells the owner of every change.
class WindowSize : public QObject
{
    Q_OBJECT
public:
    // `onChange` is not called for the size at construction, only for later changes.
    WindowSize(QWidget *owner, std::function<void(QSize size)> onChange);

    QSize size() const;
    int width() const { return size().width(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    void check();

    QWidget *_owner;
    QPointer<QWidget> _window;
    std::function<void(QSize)> _onChange;
    QSize _last;
};

} // namespace corvanta
