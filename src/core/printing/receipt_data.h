#pragma once

#include "core/shop/sale_tax.h"
#include "domain/shop_tax_settings.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// One line of a printed receipt.
struct ReceiptItem
{
    QString name;
    double quantity = 0;
    double unitPrice = 0; // charged per unit
    // The price before a reduction; shown struck through only when higher than unitPrice.
    std::optional<double> originalUnitPrice;
};

// Everything one printed receipt shows. The callers format the date and choose the payment
// method's wording; the receipt only lays them out.
struct ReceiptData
{
    QString receiptNumber; // also the barcode and the print job's name
    QString shopName;
    std::optional<QString> shopAddress;
    std::optional<QString> shopPhone;
    QList<ReceiptItem> items;
    double subtotal = 0;
    double discount = 0;
    double total = 0;
    QString paymentMethod;
    std::optional<double> cashReceived; // cash payments only
    std::optional<double> change;       // read as 0 for a cash payment without one
    QString dateText;
    TaxMode taxMode = TaxMode::none;
    std::optional<QString> taxLabel;
    std::optional<QString> taxIdLabel;
    std::optional<QString> taxId;
    QList<TaxBreakdownRow> taxLines; // rate and tax are shown
};

} // namespace corvanta
