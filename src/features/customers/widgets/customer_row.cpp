/*
 * Builds a clickable row for one customer out of labels, icons and buttons, and keeps it in step
 * with later data. fill() creates the child widgets and keeps pointers to those that change;
 * setCustomer() then either rewrites them through showTexts() or, when the phone line or the
 * buttons must come or go, empties the column and runs fill() again. Colours hang on the dynamic
 * properties "balance" and "active", so a changed value is followed by unpolish and polish. Clicks
 * leave through the Actions callbacks with the customer held at that moment.
 */
#include "features/customers/widgets/customer_row.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/first_grapheme.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// A label's balance colour, restyled when it changes.
void setBalance(QLabel *label, const QString &kind)
{
    // A label that has no kind yet reads as an empty string here, which matches none of the three
    // kinds, so its first call goes on.
    if (label->property("balance").toString() == kind)
        return;
    // Must be read before the property is set. A label just made in fill() gets its style when it
    // is first polished, so only one that already had a kind needs restyling.
    const bool styled = label->property("balance").isValid();
    label->setProperty("balance", kind);
    if (styled) {
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

} // namespace

QString CustomerRow::balanceKind(double totalDue)
{
    // For example 12.5 gives "owes", -3 gives "credit" and 0 gives "settled".
    if (totalDue > 0)
        return QStringLiteral("owes");
    return totalDue < 0 ? QStringLiteral("credit") : QStringLiteral("settled");
}

CustomerRow::Parts CustomerRow::partsOf(const Customer &customer)
{
    // An empty phone string counts as no phone. The owes test is the same as in balanceKind(), so
    // the buttons appear exactly when the colour is "owes".
    return {.phone = customer.phone && !customer.phone->isEmpty(), .owes = customer.totalDue > 0};
}

// The translator and the format are kept as references, so both must outlive the row. fill() reads
// _customer, _wide and _column, hence it runs last.
CustomerRow::CustomerRow(const Customer &customer, const Translator &translator,
                         const FormatContext &format, bool wide, Actions actions, QWidget *parent)
    : QFrame(parent)
    , _translator(translator)
    , _format(format)
    , _wide(wide)
    , _actions(std::move(actions))
    , _customer(customer)
    , _column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("customerRow"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    _column->setContentsMargins(16, 12, 16, 12);
    _column->setSpacing(10);
    fill();
}

void CustomerRow::setCustomer(const Customer &customer)
{
    // A reload brings every customer of the page again, most of them as they were.
    const bool sameTexts = customer.name == _customer.name && customer.phone == _customer.phone &&
                           customer.totalDue == _customer.totalDue;
    // Stored after the comparison above, which needs the old values, and even when no text
    // changed, because the callbacks pass this copy on.
    _customer = customer;
    // A due going from 0 to 5 turns owes on and rebuilds the row; from 5 to 8 the parts stay equal
    // and only the texts are written.
    if (partsOf(customer) != _parts) {
        clearLayout(_column);
        fill();
    } else if (!sameTexts) {
        showTexts();
    }
}

void CustomerRow::fill()
{
    _parts = partsOf(_customer);
    const QString kind = balanceKind(_customer.totalDue);
    _avatar = plainLabel(firstGraphemeUpper(_customer.name), QStringLiteral("customerAvatar"));
    setBalance(_avatar, kind);
    _avatar->setAlignment(Qt::AlignCenter);
    _avatar->setFixedSize(40, 40);

    auto *identity = new QVBoxLayout;
    identity->setSpacing(2);
    _name = new ElidedLabel(_customer.name);
    _name->setObjectName(QStringLiteral("customerName"));
    identity->addWidget(_name);
    // A pointer from an earlier build must not survive, since showTexts() writes to this label
    // whenever it is not null.
    _phone = nullptr;
    if (_parts.phone) {
        auto *phoneLine = new QHBoxLayout;
        phoneLine->setSpacing(4);
        phoneLine->addWidget(new IconView(AppIcons::phone, 14, QColor(AppColors::muted)));
        _phone = plainLabel(*_customer.phone, QStringLiteral("customerPhone"));
        _phone->setProperty("muted", true);
        phoneLine->addWidget(_phone);
        phoneLine->addStretch();
        identity->addLayout(phoneLine);
    }

    auto *balance = new QVBoxLayout;
    balance->setSpacing(2);
    auto *caption = plainLabel(_translator.tr(QStringLiteral("customers.due")).toUpper(),
                               QStringLiteral("customerDueCaption"));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _amount = plainLabel(formatTotal(_customer.totalDue, _format), QStringLiteral("customerDue"));
    setBalance(_amount, kind);
    _amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance->addWidget(caption);
    balance->addWidget(_amount);

    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(_avatar);
    line->addLayout(identity, 1);
    line->addLayout(balance);

    QHBoxLayout *actionRow = nullptr;
    if (_parts.owes) {
        actionRow = new QHBoxLayout;
        actionRow->setSpacing(8);
        // Pairs each button's text key and object name with a pointer to the Actions member it
        // calls, so one loop serves both buttons.
        const struct
        {
            const char *label;
            const char *name;
            std::function<void(const Customer &)> Actions::*action;
        } quick[] = {{"customers.receive_payment", "customerReceive", &Actions::receivePayment},
                     {"customers.remind", "customerRemind", &Actions::remind}};
        for (const auto &each : quick) {
            auto *button = new QPushButton(_translator.tr(QLatin1String(each.label)));
            button->setObjectName(QLatin1String(each.name));
            button->setCursor(Qt::PointingHandCursor);
            // The member pointer is copied into the lambda because the table is gone by the time
            // of a click. _customer is read at the click, so a row updated without a rebuild still
            // hands over current data.
            connect(button, &QPushButton::clicked, this, [this, action = each.action] {
                if (_actions.*action)
                    (_actions.*action)(_customer);
            });
            actionRow->addWidget(button, _wide ? 0 : 1);
        }
    }

    _column->addLayout(line);
    // The wide row puts the buttons before the chevron on the same line; the narrow one has no
    // chevron and gives the buttons a line of their own.
    if (_wide) {
        if (actionRow)
            line->addLayout(actionRow);
        line->addWidget(new IconView(AppIcons::chevronRight, 20, QColor(AppColors::faint)));
    } else if (actionRow) {
        _column->addLayout(actionRow);
    }
}

void CustomerRow::showTexts()
{
    // Works only while the set of parts is unchanged, which setCustomer() checks first; it neither
    // adds nor removes widgets.
    const QString kind = balanceKind(_customer.totalDue);
    _avatar->setText(firstGraphemeUpper(_customer.name));
    setBalance(_avatar, kind);
    _name->setText(_customer.name);
    if (_phone)
        _phone->setText(_customer.phone.value_or(QString()));
    _amount->setText(formatTotal(_customer.totalDue, _format));
    setBalance(_amount, kind);
}

void CustomerRow::setActive(bool active)
{
    // The validity test lets a first setActive(false) through, so the property then exists with
    // the value false.
    if (property("active").isValid() && property("active").toBool() == active)
        return;
    setProperty("active", active);
    style()->unpolish(this);
    style()->polish(this);
}

void CustomerRow::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Acts on release inside the row, so a press dragged off it opens nothing. The quick buttons
    // take their own clicks, which therefore do not open the customer.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        _actions.open)
        _actions.open(_customer);
}

} // namespace corvanta
