#pragma once

#include "core/services/user_settings_api_service.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class AuthProvider;
class Translator;

// The shop's tax rules as the owner edits them. Every saved answer goes into the session, so the
// till's tax lines follow at once. Saves carry only what the user changed: a tax id that was
// never shown is never sent, so a failed load cannot lead to erasing it.
class TaxProvider : public QObject
{
    Q_OBJECT

public:
    TaxProvider(ApiClient &client, AuthProvider &auth, const Translator &translator,
                QObject *parent = nullptr);

    // The last answer, or the session's copy after a failed load.
    const std::optional<ShopTaxSettings> &settings() const { return _settings; }
    bool isLoading() const { return _loading; }
    bool isSaving() const { return _saving; }

    // 15 for a whole rate, else the shortest decimal form such as 7.5.
    static QString rateText(double rate);
    static std::optional<double> validRate(const QString &text);
    // What the two fields change against the settings; nothing without settings.
    TaxSettingsChange fieldChange(const QString &taxIdText, const QString &rateText) const;
    bool isDirty(const QString &taxIdText, const QString &rateText) const;

    QCoro::Task<> load();
    QCoro::Task<> apply(TaxSettingsChange change);
    QCoro::Task<> saveFields(QString taxIdText, QString rateText);

Q_SIGNALS:
    void changed();
    // The fields show these settings again: after a load, a failed load's fallback, or a save.
    void settingsArrived();
    void saved();
    void failed(const QString &message);

private:
    UserSettingsApiService _api;
    AuthProvider &_auth;
    const Translator &_translator;
    std::optional<ShopTaxSettings> _settings;
    bool _loading = true;
    bool _saving = false;
};

} // namespace corvanta
