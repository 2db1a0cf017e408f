#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QString>
#include <QTest>

#include <stdexcept>

namespace corvanta::test {

// The shown widget of that name below `root`, or nullptr: a step that was left may still wait for
// its deletion under the same name.
template <typename T>
T *shownChild(const QObject &root, const QString &name)
{
    for (T *widget : root.findChildren<T *>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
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
