#pragma once

#include "domain/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// A store that the signed-in user may work in.
struct StoreInfo
{
    QString id;
    QString name;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<bool> quickSaleEnabled;

    static StoreInfo fromJson(const JsonObject &json);
    JsonObject toJson() const;

    friend bool operator==(const StoreInfo &, const StoreInfo &) = default;
};

} // namespace corvanta
