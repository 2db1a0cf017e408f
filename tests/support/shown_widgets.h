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
// none shows.
inline void clickShown(const QObject &root, const QString &name)
{
    auto *button = shownChild<QAbstractButton>(root, name);
    if (!button)
        throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace corvanta::test
