#pragma once

#include "core/providers/load_status.h"
#include "core/services/user_settings_api_service.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class AuthProvider;
class Translator;

// The shop clock's zone: what the backend holds and what the owner chose but has not saved. A
// saved zone goes into the session at once, so that every shop-day computation follows it.
class ShopClockProvider : public QObject
{
    Q_OBJECT

public:
    ShopClockProvider(ApiClient &client, AuthProvider &auth, const Translator &translator,
                      QObject *parent = nullptr);

    const std::optional<ShopTimezoneSetting> &setting() const { return _setting; }
    // A zone id, or "" for automatic.
    const QString &selectedZone() const { return _selectedZone; }
    // Until the first load has come back.
    bool isLoading() const { return !_status.hasAnswered(); }
    bool isSaving() const { return _saving; }
    bool isDirty() const;
    // The zone with its offset, or the automatic choice with the zone it resolves to.
    QString zoneText() const;

    QCoro::Task<> load();
    void select(const QString &zone);
    QCoro::Task<> save();

Q_SIGNALS:
    void changed();
    void saved();
    void failed(const QString &message);

private:
    UserSettingsApiService _api;
    AuthProvider &_auth;
    const Translator &_translator;
    std::optional<ShopTimezoneSetting> _setting;
    QString _selectedZone;
    LoadStatus _status;
    bool _saving = false;
};

} // namespace corvanta
