/*
 * Gives stock movements their icon, colour and quantity text. Icon and colour both go through
 * movementOf, so the two cannot disagree about the group a type belongs to.
 */
#include "features/activity/widgets/activity_styles.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "domain/json.h"

#include <cmath>

namespace corvanta {

namespace {

enum class Movement { in, out, back, other };

Movement movementOf(const QString &type)
{
    // Case counts: "purchase" matches nothing here and ends as Movement::other, with the sell icon
    // in amber.
    if (type == u"MANUAL_ADD" || type == u"PURCHASE")
        return Movement::in;
    if (type == u"MANUAL_REMOVE" || type == u"DAMAGE")
        return Movement::out;
    if (type == u"RETURN")
        return Movement::back;
    return Movement::other;
}

} // namespace

char16_t adjTypeIcon(const QString &type)
{
    switch (movementOf(type)) {
    case Movement::in:
        return AppIcons::addCircleOutline;
    case Movement::out:
        return AppIcons::removeCircleOutline;
    case Movement::back:
        return AppIcons::undo;
    case Movement::other:
        break;
    }
    return AppIcons::sell;
}

AdjTypeColors adjTypeColors(const QString &type)
{
    switch (movementOf(type)) {
    case Movement::in:
        return {AppColors::emerald600};
    case Movement::out:
        return {AppColors::rose};
    case Movement::back:
        return {AppColors::primary};
    case Movement::other:
        break;
    }
    return {AppColors::amber};
}

QString adjQuantityText(double quantity)
{
    // Negative numbers bring their own minus, and zero gets no sign.
    const QString sign = quantity > 0 ? QStringLiteral("+") : QString();
    // The bound keeps the cast within qint64. 3.0 becomes "+3"; 2.5, infinities and NaN go to
    // numberText.
    if (quantity == std::trunc(quantity) && std::abs(quantity) < 1e15)
        return sign + QString::number(qint64(quantity));
    return sign + numberText(quantity);
}

} // namespace corvanta
