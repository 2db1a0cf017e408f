#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace corvanta {

class Translator;

// The colour of a payment status; any status the table does not know looks unpaid.
QColor purchaseStatusColour(const QString &status);
// The bright mark of a payment status: the dot of its filter chip, the ring of its button.
QColor purchaseStatusMark(const QString &status);
// The payment status as a pill, its text from "purchases.status." and the code.
QWidget *purchaseStatusBadge(const Translator &translator, const QString &status);
// The label of a purchase payment method; "CREDIT" is a purchase on the supplier's credit.
QString purchasePaymentMethodLabel(const Translator &translator, const QString &code);

} // namespace corvanta
