#pragma once

#include <QStringList>
#include <QWidget>

namespace corvanta {

class Translator;
struct AppContext;

// How a purchase can be paid in the signed-in user's organisation's market.
QStringList purchaseTenderCodes(const AppContext &app);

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
