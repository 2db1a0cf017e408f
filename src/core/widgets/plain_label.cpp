/*
 * Creates a named label with its format fixed to plain text, which switches off QLabel's automatic
 * rich-text detection.
 */
#include "core/widgets/plain_label.h"

#include <QLabel>

namespace corvanta {

QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace corvanta
