#pragma once

#include "core/printing/receipt_data.h"
#include "domain/sale.h"
#include "domain/shop_tax_settings.h"
#include "domain/store_info.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// The tax per rate of a recorded sale: the stored line tax amounts added up per rate (lines with a
// rate above 0 and a tax), the taxable amount worked back from them, so a reprint shows the tax
// the till charged. No rows when the sale was taxed "none" (or its mode is unknown).
QList<TaxBreakdownRow> recordedSaleTaxLines(const Sale &sale);

// What a recorded sale's receipt reprint shows. `store` is the active store, none when the user's
// stores do not hold it ("CORVANTA" and no address or phone then).
struct RecordedReceiptInput
{
    std::optional<StoreInfo> store;
    QString methodLabel;
    QString dateText;
    std::optional<ShopTaxSettings> tax;
};

ReceiptData recordedSaleReceipt(const Sale &sale, const RecordedReceiptInput &input);

} // namespace corvanta
