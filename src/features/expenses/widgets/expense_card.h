#pragma once

#include "domain/expense.h"

#include <QFrame>

#include <functional>

namespace corvanta {

class Translator;
struct FormatContext;

// One expense of the list: its category's tile and name, the day, the payment and who recorded
// it, the amount, and the notes when there are any. A tap opens it; owners and admins get a delete
// button.
class ExpenseCard : public QFrame
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> open;
        // None hides the delete button.
        std::function<void()> remove;
    };

    ExpenseCard(const Expense &expense, const Translator &translator, const FormatContext &format,
                Actions actions, QWidget *parent = nullptr);

    // Whether the card draws this expense as it stands: a card whose expense changed is drawn
    // anew.
    bool shows(const Expense &expense) const;
    void setActive(bool active);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Expense _expense;
    std::function<void()> _open;
};

// The card of an expense still waiting in the outbox, from the payload that will be sent.
QWidget *pendingExpenseCard(const JsonObject &payload, double rowTotal, const QString &status,
                            const QList<ExpenseCategory> &categories, const Translator &translator,
                            const FormatContext &format);

} // namespace corvanta
