#pragma once

#include "domain/customer.h"

#include <QFrame>

#include <functional>

namespace corvanta {

class Translator;
struct FormatContext;

// One customer of the customer list: initial, name and phone, balance, and for a customer who owes
// the shop the two quick actions. A wide row keeps everything on one line; a narrow one puts the
// actions under it.
class CustomerRow : public QFrame
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> open;
        std::function<void()> receivePayment;
        std::function<void()> remind;
    };

    CustomerRow(const Customer &customer, const Translator &translator, const FormatContext &format,
                bool wide, Actions actions, QWidget *parent = nullptr);

    void setActive(bool active);

    // "owes", "credit" or "settled": the balance's colour in the theme.
    static QString balanceKind(double totalDue);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Actions _actions;
};

} // namespace corvanta
