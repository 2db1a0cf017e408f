/*
 * Converts a store between the backend's JSON and the struct, with the same five keys in both
 * directions. Writing puts in every key, also for an empty optional, so the object's shape never
 * depends on the store.
 */
#include "domain/store_info.h"

#include "domain/json_reader.h"
#include "domain/json_writer.h"

namespace corvanta {

StoreInfo StoreInfo::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    StoreInfo store;
    store.id = str(json, "id");
    store.name = str(json, "name");
    store.address = strOrNull(json, "address");
    store.phone = strOrNull(json, "phone");
    // Three states are kept apart: on, off and not given.
    store.quickSaleEnabled = flagOrNull(json, "quickSaleEnabled");
    return store;
}

JsonObject StoreInfo::toJson() const
{
    JsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("address"), valueOrNull(address));
    json.insert(QStringLiteral("phone"), valueOrNull(phone));
    json.insert(QStringLiteral("quickSaleEnabled"), valueOrNull(quickSaleEnabled));
    return json;
}

} // namespace corvanta
