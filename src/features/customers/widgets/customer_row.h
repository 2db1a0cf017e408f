#pragma once

#include "domain/customer.h"

#include <QFrame>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace corvanta {

class ElidedLabel;
class Translator;
struct FormatContext;

// One customer of the customer list: initial, name and phone, balance, and for a customer who owes
// the shop the two quick actions. A wide row keeps everything on one line; a narrow one puts the
// actions under it. The row follows its customer's changes in place.
class CustomerRow : public QFrame
{
    Q_OBJECT
public:
    // Each is given the customer the row shows at the time.
    struct Actions
    {
        std::function<void(const Customer &)> open;
        std::function<void(const Customer &)> receivePayment;
        std::function<void(const Customer &)> remind;
    };

    CustomerRow(const Customer &customer, const Translator &translator, const FormatContext &format,
                bool wide, Actions actions, QWidget *parent = nullptr);

    const Customer &customer() const { return _customer; }
    // Shows the customer's current name, phone and balance; the row's parts are made again only
    // when a phone or the quick actions come or go.
    void setCustomer(const Customer &customer);
    void setActive(bool active);

    // "owes", "credit" or "settled": the balance's colour in the theme.
    static QString balanceKind(double totalDue);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Which parts the row has: a phone line, the quick actions.
    struct Parts
    {
        bool phone = false;
        bool owes = false;
        bool operator==(const Parts &) const = default;
    };
    static Parts partsOf(const Customer &customer);
    void fill();
    void showTexts();

    const Translator &_translator;
    const FormatContext &_format;
    const bool _wide;
    Actions _actions;
    Customer _customer;
    Parts _parts;
    QVBoxLayout *_column;
    QLabel *_avatar = nullptr;
    ElidedLabel *_name = nullptr;
    QLabel *_phone = nullptr;
    QLabel *_amount = nullptr;
};

} // namespace corvanta
