/*
 * Empties layouts and widget holders that are about to be filled again, leaving each widget's
 * deletion to the event loop.
 */
#include "core/widgets/layout_clearing.h"

#include <QLayout>
#include <QWidget>

namespace corvanta {

void retireWidget(QWidget *widget)
{
    widget->hide();
    widget->deleteLater();
}

void clearLayout(QLayout *layout)
{
    // takeAt() hands over the item and returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            retireWidget(widget);
        } else if (QLayout *inner = item->layout()) {
            clearLayout(inner);
        }
        // An inner layout is its own item, so this deletes it too; a widget outlives its item.
        delete item;
    }
}

void retireChildren(QWidget *holder)
{
    for (QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setObjectName(QString());
        for (QWidget *inner : child->findChildren<QWidget *>())
            inner->setObjectName(QString());
        child->deleteLater();
    }
}

} // namespace corvanta
