/*
 * Puts a single widget into a styled frame with a small margin.
 */
#include "core/widgets/pending_card.h"

#include "core/theme/app_colors.h"

#include <QVBoxLayout>

namespace corvanta {

PendingCard::PendingCard(QWidget *child, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pendingCard"));
    // The rule is tied to the object name; without a selector the child would inherit the border
    // and background.
    setStyleSheet(
        QStringLiteral("#pendingCard { background: %1; border: 1px solid %2; "
                       "border-radius: 12px; }")
            .arg(QColor(AppColors::surface).name(), QColor(AppColors::warningOutline).name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(child);
}

} // namespace corvanta
