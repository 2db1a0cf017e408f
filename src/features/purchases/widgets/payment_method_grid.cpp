/*
 * Looks up the tender codes for a purchase and lays out one checkable button for each code it is
 * given. A click marks the button and then emits the code, while the owner can mark one from
 * outside through setSelected.
 */
#include "features/purchases/widgets/payment_method_grid.h"

#include "core/app_context.h"
#include "core/providers/auth_provider.h"
#include "core/shop/tenders.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QGridLayout>
#include <QPushButton>

namespace corvanta {

QStringList purchaseTenderCodes(const AppContext &app)
{
    // With nobody signed in, or no country on the user, tendersFor gets nullopt.
    const std::optional<UserInfo> &user = app.auth->user();
    return tendersFor(user ? user->organizationCountry : std::nullopt, TenderContext::purchase);
}

PaymentMethodGrid::PaymentMethodGrid(const Translator &translator, const QStringList &codes,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentMethodGrid"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < codes.size(); ++i) {
        const QString code = codes.at(i);
        auto *button = new QPushButton(purchasePaymentMethodLabel(translator, code));
        button->setObjectName(QStringLiteral("payMethod_") + code);
        button->setCheckable(true);
        button->setProperty("variant", QStringLiteral("choice"));
        button->setProperty("code", code);
        button->setMinimumHeight(44);
        // A checkable button flips itself on a click, so a second click on the chosen one would
        // clear it; setSelected checks it again.
        connect(button, &QPushButton::clicked, this, [this, code] {
            setSelected(code);
            Q_EMIT chosen(code);
        });
        // Index 2 lands in row 1, column 0.
        grid->addWidget(button, i / 2, i % 2);
    }
}

// Checks the button whose code matches and unchecks the rest; a code without a button leaves none
// checked.
void PaymentMethodGrid::setSelected(const QString &code)
{
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setChecked(button->property("code").toString() == code);
}

} // namespace corvanta
