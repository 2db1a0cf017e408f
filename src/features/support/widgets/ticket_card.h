#pragma once

#include "core/widgets/tap_card.h"
#include "domain/support_records.h"

namespace corvanta {

class Translator;

// One ticket of the list: its subject with a dot when support has answered, its status and the
// number of messages; tapping it opens the thread.
class TicketCard : public TapCard
{
    Q_OBJECT
public:
    TicketCard(const SupportTicket &ticket, const Translator &translator,
               std::function<void()> onOpen, QWidget *parent = nullptr);
};

} // namespace corvanta
