#pragma once

#include <QFrame>

namespace corvanta {

class Translator;

// The small amber label that says a record is not on the backend yet: "waiting" while it is
// queued, "not sent" once sending was given up after repeated refusals.
class PendingChip : public QFrame
{
    Q_OBJECT
public:
    // `status` is the outbox row's status.
    PendingChip(const Translator &translator, const QString &status, QWidget *parent = nullptr);
};

} // namespace corvanta
