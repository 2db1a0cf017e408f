#pragma once

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace corvanta::test {

// A shown top-level window of a given size that holds the widgets under test, as a page would.
class WidgetWindow
{
public:
    explicit WidgetWindow(QSize size, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        _host.setLayoutDirection(direction);
        _host.resize(size);
        _layout->setAlignment(Qt::AlignTop);
        _host.show();
        if (!QTest::qWaitForWindowExposed(&_host))
            qWarning("the test window was not exposed");
    }

    template <typename Widget>
    Widget *add(Widget *widget)
    {
        _layout->addWidget(widget);
        QCoreApplication::processEvents();
        return widget;
    }

    void resizeTo(int width)
    {
        _host.resize(width, _host.height());
        QCoreApplication::processEvents();
    }

    QWidget &host() { return _host; }

private:
    QWidget _host;
    QVBoxLayout *_layout = new QVBoxLayout(&_host);
};

} // namespace corvanta::test
