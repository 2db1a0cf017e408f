/*
 * Reads customers, customer totals and ledger rows from JSON, and writes a customer back under the
 * same keys. Totals and ledger rows are only read. A customer's dates become instants, while a
 * ledger row keeps its date as text.
 */
#include "domain/customer.h"

#include "domain/json_reader.h"
#include "domain/json_writer.h"
#include "domain/read_each.h"

namespace corvanta {

Customer Customer::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    Customer customer;
    customer.id = str(json, "id");
    customer.storeId = str(json, "storeId");
    customer.name = str(json, "name");
    customer.phone = strOrNull(json, "phone");
    customer.address = strOrNull(json, "address");
    customer.totalDue = dbl(json, "totalDue", 0.0);
    customer.createdAt = date(json, "createdAt");
    customer.updatedAt = date(json, "updatedAt");
    return customer;
}

JsonObject Customer::toJson() const
{
    JsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("storeId"), storeId);
    json.insert(QStringLiteral("name"), name);
    // An absent phone or address is written as null, not left out, and strOrNull() reads it on the
    // way back.
    json.insert(QStringLiteral("phone"), valueOrNull(phone));
    json.insert(QStringLiteral("address"), valueOrNull(address));
    json.insert(QStringLiteral("totalDue"), totalDue);
    json.insert(QStringLiteral("createdAt"), instantValue(createdAt));
    json.insert(QStringLiteral("updatedAt"), instantValue(updatedAt));
    return json;
}

CustomerStats CustomerStats::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    CustomerStats stats;
    stats.totalCustomers = integer(json, "totalCustomers", 0);
    stats.customersWithDue = integer(json, "customersWithDue", 0);
    stats.totalDue = dbl(json, "totalDue", 0.0);
    return stats;
}

namespace ledger {

CustomerTransaction CustomerTransaction::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    // The id, like the sale id and the notes below, is read without being kept.
    str(json, "id");
    strOrNull(json, "saleId");
    CustomerTransaction transaction;
    transaction.type = str(json, "type", QStringLiteral("CREDIT"));
    transaction.amount = dbl(json, "amount", 0.0);
    transaction.paymentMethod = str(json, "paymentMethod", QStringLiteral("CASH"));
    strOrNull(json, "notes");
    transaction.createdAt = str(json, "createdAt", QString());
    // The name lies one level down, as in {"user": {"name": "..."}}; without a user object
    // userName keeps its initial value.
    if (const std::optional<JsonObject> user = objOrNull(json, "user"))
        transaction.userName = strOrNull(*user, "name");
    return transaction;
}

QList<CustomerTransaction> CustomerTransaction::listFromJson(const JsonValue &rows)
{
    // JsonReader::objects() finds a list by its key inside an object, but the rows come bare, so
    // they are wrapped first; the key must be the same in both calls.
    JsonObject body;
    body.insert(QStringLiteral("ledger"), rows);
    return readEach<CustomerTransaction>(JsonReader::objects(body, "ledger"));
}

} // namespace ledger

} // namespace corvanta
