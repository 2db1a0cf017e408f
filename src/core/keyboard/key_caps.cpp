/*
 * Lays out the result of keyCaps() as a row of labels, one for each cap, with a "/" label before
 * every alternative but the first. The parts are built once in the constructor and owned by the
 * widget.
 */
#include "core/keyboard/key_caps.h"

#include "core/keyboard/key_matcher.h"

#include <QHBoxLayout>
#include <QLabel>

namespace corvanta {

KeyCaps::KeyCaps(const QString &keys, KeyCapSize size, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("keyCaps"));
    const bool small = size == KeyCapSize::xs;
    const int capSize = small ? 16 : 28;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const QList<QStringList> alternatives = keyCaps(keys);
    for (qsizetype i = 0; i < alternatives.size(); ++i) {
        if (i > 0) {
            auto *separator = new QLabel(QStringLiteral("/"), this);
            separator->setProperty("keyCapSeparator", true);
            row->addWidget(separator);
        }
        for (const QString &cap : alternatives[i]) {
            auto *label = new QLabel(cap, this);
            label->setObjectName(QStringLiteral("keyCap"));
            // Keeps a cap such as "<" literal instead of letting QLabel guess at rich text.
            label->setTextFormat(Qt::PlainText);
            label->setProperty("keyCap", small ? QStringLiteral("xs") : QStringLiteral("sm"));
            label->setAlignment(Qt::AlignCenter);
            // Height is fixed but width is only a minimum, so a short cap can stay square while
            // "Ctrl" widens.
            label->setMinimumSize(capSize, capSize);
            label->setFixedHeight(capSize);
            row->addWidget(label);
        }
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace corvanta
