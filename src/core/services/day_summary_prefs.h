#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace corvanta {

class Preferences;

// The device's choices for the day summary: the shop's closing time, whether the summary shows,
// and the shop date on which it was last shown in each store. Reads give defaults for anything
// missing or invalid; every write that changes a choice moves `revision`, so that screens read
// again.
class DaySummaryPrefs : public QObject
{
    Q_OBJECT

public:
    static inline const QString kDefaultClosingTime = QStringLiteral("21:00");

    explicit DaySummaryPrefs(Preferences &preferences, QObject *parent = nullptr);

    int revision() const { return _revision; }

    // The stored "H:MM" or "HH:MM" as it was written, else 21:00.
    QString closingTime() const;
    // Ignores a text that is no clock time.
    void setClosingTime(const QString &time);

    bool isEnabled() const;
    void setEnabled(bool enabled);

    // The shop date key on which the summary was last shown in the store.
    std::optional<QString> seenDate(const std::optional<QString> &storeId) const;
    void markSeen(const QString &dateKey, const std::optional<QString> &storeId);
    // Forgets the seen date of every store (at each sign-in).
    void clearSeen();

Q_SIGNALS:
    void changed();

private:
    void announce();

    Preferences &_preferences;
    int _revision = 0;
};

} // namespace corvanta
