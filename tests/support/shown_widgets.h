#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <stdexcept>

namespace corvanta::test {

// The shown widget of that name below `root`, or nullptr: a step that was left may still wait for
// its deletion under the same name.
template <typename T = QWidget>
T *shownChild(const QObject &root, const QString &name)
{
    for (T *widget : root.findChildren<T *>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The shown widget of that name, else the newest one: a redraw leaves the widgets it replaced
// hidden until they are deleted, and a new one shows a turn after it was made.
template <typename T = QWidget>
T *shownOrNewestChild(const QObject &root, const QString &name)
{
    const QList<T *> all = root.findChildren<T *>(name);
    if (T *widget = shownChild<T>(root, name))
        return widget;
    return all.isEmpty() ? nullptr : all.last();
}

// The widgets of that type (and name, when one is given) below `root` that a person sees: those a
// redraw replaced wait hidden for their deletion.
template <typename T>
QList<T *> shownChildren(const QObject &root, const QString &name = QString())
{
    QList<T *> shown;
    for (T *widget : root.findChildren<T *>(name)) {
        if (widget->isVisible())
            shown.append(widget);
    }
    return shown;
}

// Clicks the shown button of that name below `root` and lets the click's work run; throws when
// none shows within a few seconds (a step that just opened shows its buttons a turn later).
inline void clickShown(const QObject &root, const QString &name)
{
    QAbstractButton *button = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (button = shownChild<QAbstractButton>(root, name)) != nullptr; }, 5000))
        throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace corvanta::test
