#pragma once

#include "domain/support_records.h"

#include <QLabel>

namespace corvanta {

class Translator;

// A ticket's status as a small rounded label in the status's own colours.
class TicketStatusBadge : public QLabel
{
    Q_OBJECT
public:
    TicketStatusBadge(const Translator &translator, TicketStatus status, QWidget *parent = nullptr);

    void setStatus(TicketStatus status);

private:
    const Translator &_translator;
};

} // namespace corvanta
