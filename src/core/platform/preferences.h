#pragma once

#include "domain/json.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace corvanta {

// The preferences file exists but is not a JSON object.
class PreferencesFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The preferences file cannot be read or written.
class PreferencesIoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The device's key-value preferences: one JSON object in a file, read once when the store opens
// and kept in memory. Every change is written to disk before it is visible, through a temporary
// file that replaces the old one, so a crash or a second process never leaves a half-written
// file behind. Reading a key with another type than it holds gives nothing.
class Preferences : public QObject
{
    Q_OBJECT

public:
    // Reads the file at `path`; a missing file gives an empty store. Throws
    // PreferencesFormatError when the file does not parse, PreferencesIoError when it cannot be
    // read.
    explicit Preferences(QString path, QObject *parent = nullptr);

    // "preferences.json" in the application's data folder.
    static QString defaultPath();

    const QString &path() const { return _path; }

    bool contains(const QString &key) const;
    QStringList keys() const;

    std::optional<bool> getBool(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    // Whole numbers read as doubles too.
    std::optional<double> getDouble(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    // Only a list that holds texts alone.
    std::optional<QStringList> getStringList(const QString &key) const;

    // Each write throws PreferencesIoError when the file cannot be replaced; the store then keeps
    // its previous contents. Writing the value a key already holds writes nothing.
    void setBool(const QString &key, bool value);
    void setString(const QString &key, const QString &value);
    // Throws std::invalid_argument for a value that is not finite: JSON cannot hold it.
    void setDouble(const QString &key, double value);
    void setInt(const QString &key, qint64 value);
    void setStringList(const QString &key, const QStringList &value);

    void remove(const QString &key);
    void clear();

Q_SIGNALS:
    void changed(const QString &key);

private:
    void put(const QString &key, const JsonValue &value);
    void commit(const JsonObject &values, const QStringList &changedKeys);

    QString _path;
    JsonObject _values;
};

} // namespace corvanta
