/*
 * Resolves a tender code to an icon in falling order of preference: logo, coloured glyph, then a
 * muted glyph when the lookup throws.
 */
#include "core/widgets/tender_icon.h"

#include "core/shop/tenders.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"

#include <QFile>
#include <QPixmap>

#include <stdexcept>

namespace corvanta {

QIcon tenderIcon(const QString &code, int pixelSize)
{
    TenderVisual visual;
    try {
        visual = tenderVisual(code);
    } catch (const std::invalid_argument &) {
        return glyphIcon(AppIcons::payments, QColor(AppColors::muted), pixelSize);
    }
    // The prefix turns the path into a Qt resource path, so "a/b.png" becomes ":/a/b.png". Without
    // a logo path the string stays empty and the glyph is used.
    const QString logo = visual.logoPath ? QStringLiteral(":/") + *visual.logoPath : QString();
    if (!logo.isEmpty() && QFile::exists(logo)) {
        // Scaled once here with a smooth filter; the view only places it.
        return QIcon(QPixmap(logo).scaled(pixelSize, pixelSize, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
    }
    return glyphIcon(char16_t(visual.icon), QColor(visual.colors.foreground), pixelSize);
}

} // namespace corvanta
