/*
 * Loads a JSON object from a file into memory and serves typed reads from that copy. Setters go
 * through put(), which skips an unchanged value; remove() and clear() skip when there is nothing
 * to take away. Real changes build a new object and pass it to commit(), which writes the file,
 * replaces the copy in memory and then signals each changed key. The file is not read again, so
 * edits made to it elsewhere go unseen and are overwritten by the next change.
 */
#include "core/platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace corvanta {

namespace {

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

JsonObject readValues(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw PreferencesIoError("cannot read the preferences file: " +
                                 file.errorString().toStdString());
    QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading fails part-way, so the error is checked
    // apart.
    if (file.error() != QFileDevice::NoError)
        throw PreferencesIoError("cannot read the preferences file: " +
                                 file.errorString().toStdString());
    // Editors on some systems save UTF-8 with a byte-order mark; it is no part of the JSON text.
    if (bytes.startsWith(kUtf8ByteOrderMark))
        bytes.remove(0, kUtf8ByteOrderMark.size());
    JsonValue root;
    try {
        root = parseJson(bytes);
    } catch (const JsonSyntaxError &error) {
        throw PreferencesFormatError(error.what());
    }
    if (!root.isMap())
        throw PreferencesFormatError("the preferences file does not hold a JSON object");
    return root.toMap();
}

void writeValues(const QString &path, const JsonObject &values)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // commit() replaces the old file and is reached only when opening and writing succeeded;
    // otherwise the temporary file is dropped and the old one stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJsonBytes(values)) < 0 || !file.commit())
        throw PreferencesIoError("cannot write the preferences file: " +
                                 file.errorString().toStdString());
}

} // namespace

// _path is declared before _values, so it is already set when readValues() uses it.
Preferences::Preferences(QString path, QObject *parent)
    : QObject(parent)
    , _path(std::move(path))
    , _values(readValues(_path))
{}

QString Preferences::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .absoluteFilePath(QStringLiteral("preferences.json"));
}

bool Preferences::contains(const QString &key) const
{
    return _values.contains(key);
}

QStringList Preferences::keys() const
{
    QStringList result;
    for (const JsonValue &key : _values.keys())
        result.append(key.toString());
    return result;
}

std::optional<bool> Preferences::getBool(const QString &key) const
{
    const JsonValue value = _values.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> Preferences::getString(const QString &key) const
{
    const JsonValue value = _values.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> Preferences::getDouble(const QString &key) const
{
    const JsonValue value = _values.value(key);
    if (value.isDouble())
        return value.toDouble();
    // Beyond 2^53 this rounds: 9007199254740993 reads as 9007199254740992.
    if (value.isInteger())
        return double(value.toInteger());
    return std::nullopt;
}

std::optional<qint64> Preferences::getInt(const QString &key) const
{
    const JsonValue value = _values.value(key);
    if (!value.isInteger())
        return std::nullopt;
    return value.toInteger();
}

std::optional<QStringList> Preferences::getStringList(const QString &key) const
{
    const JsonValue value = _values.value(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList result;
    for (const JsonValue &item : value.toArray()) {
        // One item of another type rejects the whole list: ["a", 1] gives nothing, not ["a"].
        if (!item.isString())
            return std::nullopt;
        result.append(item.toString());
    }
    return result;
}

void Preferences::setBool(const QString &key, bool value)
{
    put(key, value);
}

void Preferences::setString(const QString &key, const QString &value)
{
    put(key, value);
}

void Preferences::setDouble(const QString &key, double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("a preference cannot hold a non-finite number");
    put(key, value);
}

void Preferences::setInt(const QString &key, qint64 value)
{
    put(key, value);
}

void Preferences::setStringList(const QString &key, const QStringList &value)
{
    put(key, JsonArray::fromStringList(value));
}

void Preferences::remove(const QString &key)
{
    if (!_values.contains(key))
        return;
    // Changed in a copy, so that a failed write leaves _values as it was.
    JsonObject values = _values;
    values.remove(key);
    commit(values, {key});
}

void Preferences::clear()
{
    if (_values.isEmpty())
        return;
    // keys() is evaluated before the commit empties the store, so each removed key is signalled.
    commit(JsonObject(), keys());
}

void Preferences::put(const QString &key, const JsonValue &value)
{
    // Integers and doubles compare apart, so 1 replaces 1.0 and the other way round.
    if (_values.value(key) == value)
        return;
    JsonObject values = _values;
    values.insert(key, value);
    commit(values, {key});
}

void Preferences::commit(const JsonObject &values, const QStringList &changedKeys)
{
    writeValues(_path, values);
    _values = values;
    // Signalled last, so a slot that reads the store finds the new values in place, and a write
    // that throws signals nothing.
    for (const QString &key : changedKeys)
        Q_EMIT changed(key);
}

} // namespace corvanta
