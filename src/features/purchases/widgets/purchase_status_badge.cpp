/*
 * Turns a payment status code into its colours, its pill and its text, so that lists, chips and
 * badges agree on them. The codes are compared exactly, capitals included.
 */
#include "features/purchases/widgets/purchase_status_badge.h"

#include "core/i18n/translator.h"
#include "core/shop/tenders.h"
#include "core/theme/app_colors.h"
#include "core/widgets/status_pill.h"

namespace corvanta {

QColor purchaseStatusColour(const QString &status)
{
    if (status == u"PAID")
        return QColor(AppColors::emerald600);
    if (status == u"PARTIAL")
        return QColor(AppColors::amber);
    // "UNPAID" has no test of its own: it lands here together with empty and unknown codes.
    return QColor(AppColors::rose);
}

QColor purchaseStatusMark(const QString &status)
{
    if (status == u"PAID")
        return QColor(AppColors::emerald500);
    if (status == u"PARTIAL")
        return QColor(AppColors::amber500);
    // The same fallback as in purchaseStatusColour(), so a new status needs a branch in both.
    return QColor(AppColors::rose500);
}

QWidget *purchaseStatusBadge(const Translator &translator, const QString &status)
{
    auto *pill = new StatusPill(translator.tr(QStringLiteral("purchases.status.") + status),
                                purchaseStatusColour(status));
    pill->setObjectName(QStringLiteral("purchaseStatus"));
    return pill;
}

QString purchasePaymentMethodLabel(const Translator &translator, const QString &code)
{
    // Credit is asked for first, and any other code is left to the tender labels.
    if (code == u"CREDIT")
        return translator.tr(QStringLiteral("purchases.credit"));
    return translator.tr(tenderLabelKey(code));
}

} // namespace corvanta
