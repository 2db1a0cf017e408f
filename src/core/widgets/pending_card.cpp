#include "core/widgets/pending_card.h"

#include "core/widgets/pending_style.h"

#include <QVBoxLayout>

namespace corvanta {

PendingCard::PendingCard(QWidget *child, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pendingCard"));
    setStyleSheet(QStringLiteral("#pendingCard { background: #FFFFFF; border: 1px solid %1; "
                                 "border-radius: 12px; }")
                      .arg(QColor::fromRgba(PendingColors::border).name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(child);
}

} // namespace corvanta
