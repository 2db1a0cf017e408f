#pragma once

#include <QStringList>
#include <QWidget>

namespace corvanta {

class Translator;

// The payment methods two to a row; the owner keeps the choice and calls `setSelected`.
class PaymentMethodGrid : public QWidget
{
    Q_OBJECT

public:
    PaymentMethodGrid(const Translator &translator, const QStringList &codes,
                      QWidget *parent = nullptr);
    void setSelected(const QString &code);

Q_SIGNALS:
    void chosen(const QString &code);
};

} // namespace corvanta
