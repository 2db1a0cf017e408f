#pragma once

#include "domain/json.h"
#include "domain/shop_tax_settings.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// The discount caps of the shop: what cashiers may give, and what applies to the signed-in user.
struct DiscountLimitSetting
{
    int cashierDiscountPercent = 10;
    int myLimitPercent = 100;

    // The one reader of the backend's limits. Never fails: a number is cut to its integer part, a
    // text is read as an integer, and anything else gives the default.
    static DiscountLimitSetting fromJson(const JsonObject &json);
};

// The shop clock as the backend keeps it. An absent `timezone` means automatic (the country's).
struct ShopTimezoneSetting
{
    QString country;
    QString autoTimezone;
    std::optional<QString> timezone;
    // The zone in force for the organisation after the request; "" when the country's applies.
    QString organizationTimezone;

    static ShopTimezoneSetting fromJson(const JsonObject &json);
};

// Which tax values a save changes; the others stay as the backend has them.
struct TaxSettingsChange
{
    // Clears the tax id; wins over `taxId`.
    bool clearTaxId = false;
    std::optional<bool> pricesIncludeTax = std::nullopt;
    std::optional<bool> taxEnabled = std::nullopt;
    std::optional<QString> taxId = std::nullopt;
    std::optional<double> taxRateDefault = std::nullopt;

    JsonObject toJson() const;
};

// What the signed-in user changes about their own account and the shop's rules, under
// "/users/me". It keeps nothing and catches nothing: failures throw, and the caller carries a
// success into the session.
class UserSettingsApiService
{
public:
    explicit UserSettingsApiService(ApiClient &client)
        : _client(&client)
    {}

    // The password goes only when it is not empty. The answer object as it came.
    QCoro::Task<JsonObject> updateProfile(QString name, QString password) const;
    QCoro::Task<> requestEmailChange(QString currentPassword, QString newEmail) const;
    QCoro::Task<> verifyEmailChange(QString code, QString newEmail) const;
    // No PIN removes it.
    QCoro::Task<> setSecurityPin(std::optional<QString> pin, QString currentPassword) const;
    // The new token of this device, or "" when the answer has none.
    QCoro::Task<QString> revokeSessions() const;
    QCoro::Task<DiscountLimitSetting> getDiscountLimit() const;
    QCoro::Task<DiscountLimitSetting> setDiscountLimit(int percent) const;
    QCoro::Task<ShopTimezoneSetting> getShopTimezone() const;
    // No zone goes back to automatic.
    QCoro::Task<ShopTimezoneSetting> setShopTimezone(std::optional<QString> zone) const;
    QCoro::Task<ShopTaxSettings> getTaxSettings() const;
    QCoro::Task<ShopTaxSettings> setTaxSettings(TaxSettingsChange change) const;

private:
    ApiClient *_client;
};

} // namespace corvanta
