/*
 * Builds a ticket's card once from the ticket as it stands: subject and unread dot on the first
 * line, status badge and message count on the second, and a chevron at the end. Nothing here
 * updates it later, so a changed ticket needs a new card. The tap itself is left to TapCard, which
 * receives onOpen.
 */
#include "features/support/widgets/ticket_card.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/bidi_text.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "features/support/widgets/ticket_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kDotSize = 8;

} // namespace

TicketCard::TicketCard(const SupportTicket &ticket, const Translator &translator,
                       std::function<void()> onOpen, QWidget *parent)
    : TapCard(std::move(onOpen), parent)
{
    setObjectName(QStringLiteral("ticketCard"));
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);

    auto *text = new QVBoxLayout;
    text->setSpacing(6);
    auto *firstLine = new QHBoxLayout;
    firstLine->setSpacing(8);
    auto *subject = new ElidedLabel(ownDirectionIsland(ticket.subject));
    subject->setObjectName(QStringLiteral("ticketSubject"));
    // Takes the spare width, so a long subject is shortened and the dot keeps its place.
    firstLine->addWidget(subject, 1);
    if (ticket.hasUnreadReply) {
        auto *dot = new QLabel;
        dot->setObjectName(QStringLiteral("ticketUnreadDot"));
        dot->setFixedSize(kDotSize, kDotSize);
        // The dot has no text, so this name is what a screen reader has to announce.
        dot->setAccessibleName(translator.tr(QStringLiteral("support.newReply")));
        firstLine->addWidget(dot, 0, Qt::AlignVCenter);
    }
    text->addLayout(firstLine);

    auto *secondLine = new QHBoxLayout;
    secondLine->setSpacing(8);
    secondLine->addWidget(new TicketStatusBadge(translator, ticket.status));
    // A lone message is not counted; the label starts at 2.
    if (ticket.messageCount > 1) {
        auto *count = new QLabel(
            translator.trParams(QStringLiteral("support.messageCount"),
                                {{QStringLiteral("count"), QString::number(ticket.messageCount)}}));
        count->setObjectName(QStringLiteral("ticketMessageCount"));
        count->setTextFormat(Qt::PlainText);
        count->setProperty("muted", true);
        secondLine->addWidget(count);
    }
    secondLine->addStretch();
    text->addLayout(secondLine);
    row->addLayout(text, 1);

    // The row mirrors itself in a right-to-left layout but the icon does not, so the chevron is
    // chosen to point to the trailing edge.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    row->addWidget(new IconView(rtl ? AppIcons::chevronLeft : AppIcons::chevronRight, 20,
                                QColor(AppColors::faint)));
}

} // namespace corvanta
