#include "features/customers/widgets/customer_row.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/first_grapheme.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QPushButton *actionButton(const QString &text, const QString &objectName,
                          const std::function<void()> &action)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QPushButton::clicked, button, [action] {
        if (action)
            action();
    });
    return button;
}

} // namespace

QString CustomerRow::balanceKind(double totalDue)
{
    if (totalDue > 0)
        return QStringLiteral("owes");
    return totalDue < 0 ? QStringLiteral("credit") : QStringLiteral("settled");
}

CustomerRow::CustomerRow(const Customer &customer, const Translator &translator,
                         const FormatContext &format, bool wide, Actions actions, QWidget *parent)
    : QFrame(parent)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("customerRow"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    const QString kind = balanceKind(customer.totalDue);

    auto *avatar = plainLabel(firstGraphemeUpper(customer.name), QStringLiteral("customerAvatar"));
    avatar->setProperty("balance", kind);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(40, 40);

    auto *identity = new QVBoxLayout;
    identity->setSpacing(2);
    auto *name = new ElidedLabel(customer.name);
    name->setObjectName(QStringLiteral("customerName"));
    identity->addWidget(name);
    if (customer.phone && !customer.phone->isEmpty()) {
        auto *phoneLine = new QHBoxLayout;
        phoneLine->setSpacing(4);
        phoneLine->addWidget(new IconView(AppIcons::phone, 14, QColor(AppColors::muted)));
        auto *phone = plainLabel(*customer.phone, QStringLiteral("customerPhone"));
        phone->setProperty("muted", true);
        phoneLine->addWidget(phone);
        phoneLine->addStretch();
        identity->addLayout(phoneLine);
    }

    auto *balance = new QVBoxLayout;
    balance->setSpacing(2);
    auto *caption = plainLabel(translator.tr(QStringLiteral("customers.due")).toUpper(),
                               QStringLiteral("customerDueCaption"));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *amount =
        plainLabel(formatTotal(customer.totalDue, format), QStringLiteral("customerDue"));
    amount->setProperty("balance", kind);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance->addWidget(caption);
    balance->addWidget(amount);

    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(avatar);
    line->addLayout(identity, 1);
    line->addLayout(balance);

    QHBoxLayout *actionRow = nullptr;
    if (customer.totalDue > 0) {
        actionRow = new QHBoxLayout;
        actionRow->setSpacing(8);
        actionRow->addWidget(
            actionButton(translator.tr(QStringLiteral("customers.receive_payment")),
                         QStringLiteral("customerReceive"), _actions.receivePayment),
            wide ? 0 : 1);
        actionRow->addWidget(actionButton(translator.tr(QStringLiteral("customers.remind")),
                                          QStringLiteral("customerRemind"), _actions.remind),
                             wide ? 0 : 1);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    column->addLayout(line);
    if (wide) {
        if (actionRow)
            line->addLayout(actionRow);
        line->addWidget(new IconView(AppIcons::chevronRight, 20, QColor(AppColors::faint)));
    } else if (actionRow) {
        column->addLayout(actionRow);
    }
}

void CustomerRow::setActive(bool active)
{
    setProperty("active", active);
    style()->unpolish(this);
    style()->polish(this);
}

void CustomerRow::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        _actions.open)
        _actions.open();
}

} // namespace corvanta
