/*
 * Builds a sale, its lines and its payment details from backend JSON. Sale::fromJson reads the
 * plain fields, then passes the nested objects to the other two readers. Where a read's result is
 * dropped, the record has no field for that key; removing the call would also remove any check the
 * reader makes on it.
 */
#include "domain/sale.h"

#include "domain/json_reader.h"
#include "domain/read_each.h"

namespace corvanta {

PaymentDetails PaymentDetails::fromJson(const std::optional<JsonObject> &json)
{
    if (!json)
        return {};
    const std::optional<QString> txnId = JsonReader::textOrNull(*json, "txnId");
    // An empty id does not count as a transfer: with an empty txnId and a change of 5, the code
    // goes on to the cash keys and gives a CashPayment.
    if (txnId && !txnId->isEmpty())
        return {TransferPayment{*txnId}};
    if (!json->contains(QLatin1String("cashReceived")) && !json->contains(QLatin1String("change")))
        return {};
    return {CashPayment{JsonReader::dblOrNull(*json, "cashReceived"),
                        JsonReader::dblOrNull(*json, "change")}};
}

SaleItem SaleItem::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    str(json, "id");
    str(json, "saleId", QString());
    str(json, "productId", QString());
    SaleItem item;
    item.productName = str(json, "productName", QString());
    item.quantity = dbl(json, "quantity", 0.0);
    item.unitPrice = dbl(json, "unitPrice", 0.0);
    item.originalUnitPrice = dblOrNull(json, "originalUnitPrice");
    dbl(json, "costPrice", 0.0);
    item.total = dbl(json, "total", 0.0);
    item.taxRate = dbl(json, "taxRate", 0.0);
    item.taxAmount = dbl(json, "taxAmount", 0.0);
    return item;
}

Sale Sale::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    Sale sale;
    sale.id = str(json, "id");
    str(json, "storeId", QString());
    str(json, "userId", QString());
    sale.userName = strOrNull(json, "userName");
    // The nested user object is consulted only when the sale itself names nobody.
    if (!sale.userName) {
        if (const std::optional<JsonObject> user = objOrNull(json, "user"))
            sale.userName = strOrNull(*user, "name");
    }
    sale.receiptNumber = str(json, "receiptNumber", QString());
    sale.subtotal = dbl(json, "subtotal", 0.0);
    sale.discount = dbl(json, "discount", 0.0);
    sale.total = dbl(json, "total", 0.0);
    dbl(json, "taxTotal", 0.0);
    sale.taxMode = str(json, "taxMode", QStringLiteral("none"));
    sale.paymentMethod = str(json, "paymentMethod", QString());
    sale.paymentDetails = PaymentDetails::fromJson(objOrNull(json, "paymentDetails"));
    sale.status = str(json, "status", QStringLiteral("COMPLETED"));
    strOrNull(json, "offlineSyncId");
    sale.createdAt = date(json, "createdAt");
    // Without a list, items stays unset rather than empty, so callers must test it before use.
    if (const auto items = objectsOrNull(json, "items"))
        sale.items = readEach<SaleItem>(*items);
    return sale;
}

} // namespace corvanta
