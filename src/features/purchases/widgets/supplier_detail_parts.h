#pragma once

#include "domain/stock_purchase.h"
#include "domain/supplier.h"

#include <QString>

#include <functional>

class QWidget;

namespace corvanta {

class Translator;
struct FormatContext;

// A white card with a large faint icon over a centred line: an empty tab of the supplier page.
QWidget *supplierEmptyLine(char16_t icon, const QString &text);

// One figure of the supplier card: the label in capitals over the value.
QWidget *supplierStat(const QString &label, const QString &value, const QString &objectName);

// A due purchase: a check box, the date and status, the invoice and total, and what it still
// owes with a button that opens it. Pressing the row elsewhere toggles it.
QWidget *supplierDueRow(const Translator &translator, const FormatContext &format,
                        const StockPurchase &purchase, bool selected,
                        const std::function<void()> &toggle, const std::function<void()> &open);

// A purchase of the history; pressing it opens the purchase.
QWidget *supplierHistoryRow(const Translator &translator, const FormatContext &format,
                            const StockPurchase &purchase, const std::function<void()> &open);

// A product bought from the supplier: how often and when last, and its last cost. Pressing it
// toggles it.
QWidget *supplierProductRow(const Translator &translator, const FormatContext &format,
                            const SupplierProduct &product, bool selected,
                            const std::function<void()> &toggle);

} // namespace corvanta
