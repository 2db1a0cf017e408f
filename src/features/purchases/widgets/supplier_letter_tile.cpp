/*
 * Paints a letter centred on a rounded square whose colour depends on the debt flag. The letter
 * and the flag are fixed at construction, so a changed supplier needs a new tile.
 */
#include "features/purchases/widgets/supplier_letter_tile.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/first_grapheme.h"
#include "features/purchases/utils/supplier_picker_rows.h"

#include <QPainter>

namespace corvanta {

SupplierLetterTile::SupplierLetterTile(const QString &name, bool owes, int side, QWidget *parent)
    : QWidget(parent)
    , _letter(avatarLetter(name))
    , _owes(owes)
{
    setObjectName(QStringLiteral("supplierLetterTile"));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SupplierLetterTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(_owes ? AppColors::rose500 : AppColors::teal500));
    // The corner and the font scale with the side: 40 gives a radius of 11.2 and a font size of
    // 16, cut down from 16.8.
    const qreal radius = width() * 0.28;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setPen(Qt::white);
    painter.setFont(AppFonts::textFont(int(width() * 0.42), QFont::Bold));
    painter.drawText(rect(), Qt::AlignCenter, _letter);
}

} // namespace corvanta
