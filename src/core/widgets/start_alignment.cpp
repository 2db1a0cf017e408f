/*
 * Sets a label's horizontal alignment from the given direction; AlignAbsolute stops Qt from
 * mirroring left and right a second time.
 */
#include "core/widgets/start_alignment.h"

#include <QLabel>

namespace corvanta {

void alignToStart(QLabel *label, Qt::LayoutDirection direction)
{
    const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
    label->setAlignment(vertical | Qt::AlignAbsolute |
                        (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

} // namespace corvanta
