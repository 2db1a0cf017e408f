/*
 * Builds a fixed pair of labels, a sign and a text, whose wording depends on the status at
 * construction; a changed status needs a new chip.
 */
#include "core/widgets/pending_chip.h"

#include "core/db/outbox_data.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace corvanta {

PendingChip::PendingChip(const Translator &translator, const QString &status, QWidget *parent)
    : QFrame(parent)
{
    // Any status other than failed reads as waiting.
    const bool failed = status == OutboxStatus::failed;
    setObjectName(QStringLiteral("pendingChip"));
    // The colour rule reaches both labels, while the background stays on the frame.
    setStyleSheet(
        QStringLiteral("#pendingChip { background: %1; border-radius: 8px; } "
                       "#pendingChip QLabel { color: %2; }")
            .arg(QColor(AppColors::warningContainer).name(), QColor(AppColors::warning).name()));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(4);

    auto *icon = new QLabel(failed ? QStringLiteral("!") : QStringLiteral("\u23F3"), this);
    icon->setObjectName(QStringLiteral("pendingChipIcon"));
    icon->setTextFormat(Qt::PlainText);
    auto *label = new QLabel(
        translator.tr(failed ? QStringLiteral("sync.failed") : QStringLiteral("sync.waiting")),
        this);
    label->setObjectName(QStringLiteral("pendingChipText"));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    layout->addWidget(icon);
    layout->addWidget(label);
    // Maximum keeps the chip from growing past its content when a layout has width to spare.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace corvanta
