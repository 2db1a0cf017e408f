/*
 * Shows a ticket's status as translated text and keeps a status property for the style sheet,
 * which is applied again when that property changes.
 */
#include "features/support/widgets/ticket_status_badge.h"

#include "core/i18n/translator.h"

#include <QStyle>

namespace corvanta {

TicketStatusBadge::TicketStatusBadge(const Translator &translator, TicketStatus status,
                                     QWidget *parent)
    : QLabel(parent)
    , _translator(translator)
{
    setObjectName(QStringLiteral("ticketStatusBadge"));
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setStatus(status);
}

void TicketStatusBadge::setStatus(TicketStatus status)
{
    setText(_translator.tr(labelKey(status)));
    // The style sheet colours the badge by the status's wire text.
    const QString shown = wire(status);
    const QVariant before = property("status");
    if (before.toString() == shown)
        return;
    setProperty("status", shown);
    // Qt does not restyle on a property change by itself; the first value, set in the constructor,
    // comes before any polish.
    if (before.isValid()) {
        style()->unpolish(this);
        style()->polish(this);
    }
}

} // namespace corvanta
