#include "features/support/widgets/ticket_status_badge.h"

#include "core/i18n/translator.h"

namespace corvanta {

TicketStatusBadge::TicketStatusBadge(const Translator &translator, TicketStatus status,
                                     QWidget *parent)
    : QLabel(translator.tr(labelKey(status)), parent)
{
    setObjectName(QStringLiteral("ticketStatusBadge"));
    // The style sheet colours the badge by the status's wire text.
    setProperty("status", wire(status));
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace corvanta
