#pragma once

#include <QLineEdit>

#include <optional>

class QLabel;

namespace corvanta {

// The new-price input of the promotion and market-price editors: unsigned digits with at most
// one point, so the field never holds another text. Empty, or a lone point, is no value.
class PriceEntry : public QLineEdit
{
    Q_OBJECT
public:
    PriceEntry(const QString &currencySymbol, const QString &text, QWidget *parent = nullptr);

    std::optional<double> amount() const;

    // The text a saved amount starts with: whole amounts without decimals, others as short as
    // they read back exactly.
    static QString seedText(const std::optional<double> &amount);

Q_SIGNALS:
    void amountEdited(std::optional<double> amount);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *_symbol;
};

} // namespace corvanta
