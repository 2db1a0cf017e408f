#pragma once

#include "core/services/user_settings_api_service.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// The largest discount cashiers may give, in whole percent: the value the backend holds, and the
// rules of the typed value against it.
class DiscountLimitProvider : public QObject
{
    Q_OBJECT

public:
    DiscountLimitProvider(ApiClient &client, const Translator &translator,
                          QObject *parent = nullptr);

    const std::optional<int> &serverValue() const { return _serverValue; }
    bool isLoading() const { return _loading; }
    bool isSaving() const { return _saving; }

    // The trimmed text as a base-10 whole number.
    static std::optional<int> parsed(const QString &text);
    static bool isValid(const QString &text);
    // Valid, and different from what the backend holds; never before the backend answered.
    bool isDirty(const QString &text) const;

    QCoro::Task<> load();
    QCoro::Task<> save(QString text);

Q_SIGNALS:
    void changed();
    // The value the backend now holds: loaded or saved.
    void valueArrived(int percent);
    void saved();
    void failed(const QString &message);

private:
    UserSettingsApiService _api;
    const Translator &_translator;
    std::optional<int> _serverValue;
    bool _loading = true;
    bool _saving = false;
};

} // namespace corvanta
