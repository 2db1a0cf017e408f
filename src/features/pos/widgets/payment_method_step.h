#pragma once

#include <QWidget>

namespace corvanta {

class PaymentModalProvider;
class Translator;
struct FormatContext;

// The first step of the checkout: the total and one button per tender of the shop's country.
class PaymentMethodStep : public QWidget
{
    Q_OBJECT
public:
    PaymentMethodStep(PaymentModalProvider &state, const Translator &translator,
                      const FormatContext &format, QWidget *parent = nullptr);
};

} // namespace corvanta
