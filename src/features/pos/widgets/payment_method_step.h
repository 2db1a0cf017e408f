#pragma once

#include <QWidget>

namespace corvanta {

class PaymentModalState;
class Translator;
struct FormatContext;

// The first step of the checkout: the total and one button per tender of the shop's country.
class PaymentMethodStep : public QWidget
{
    Q_OBJECT
public:
    PaymentMethodStep(PaymentModalState &state, const Translator &translator,
                      const FormatContext &format, QWidget *parent = nullptr);
};

} // namespace corvanta
