#pragma once

#include <QString>
#include <QWidget>

namespace corvanta::test {

// The child a person sees under `name`: a redraw leaves the widgets it replaced hidden until they
// are deleted, and those are only taken when no shown one exists.
template <typename Widget = QWidget>
Widget *shownChild(const QObject &parent, const QString &name)
{
    const QList<Widget *> all = parent.findChildren<Widget *>(name);
    for (Widget *widget : all) {
        if (widget->isVisible())
            return widget;
    }
    return all.isEmpty() ? nullptr : all.last();
}

} // namespace corvanta::test
