/*
 * Keeps the registered parts of the demo shop in one JSON file and converts their records to and
 * from JSON. Each part is added with a name and two functions; restore() hands a part the section
 * under its name, and save() asks the parts for their sections and replaces the file. One mutex
 * guards the list of parts and stays locked while those functions run, so they must not call back
 * into the same object. Parts have to be added before restore(), or their sections go unread.
 */
#include "demo_shop_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstdio>

namespace corvanta::fake {

namespace {

// The shape of the file; a file of another shape is not read.
constexpr int kFormat = 1;

} // namespace

DemoShopFile::DemoShopFile(QString path)
    : _path(std::move(path))
{}

void DemoShopFile::add(const SavedPart &part)
{
    QMutexLocker lock(&_mutex);
    _parts.append(part);
}

void DemoShopFile::add(const QList<SavedPart> &parts)
{
    // The lock is left to the single add(): holding the non-recursive mutex here too would
    // deadlock.
    for (const SavedPart &part : parts)
        add(part);
}

QString DemoShopFile::restore()
{
    QFile file(_path);
    if (!file.exists())
        return QStringLiteral("A new demo shop; it is kept in %1").arg(_path);
    // A file that cannot be opened gives a null document and leaves the error at NoError, so the
    // message below falls back to "not a saved shop".
    QJsonParseError error{};
    const QJsonDocument document = file.open(QIODevice::ReadOnly)
                                       ? QJsonDocument::fromJson(file.readAll(), &error)
                                       : QJsonDocument();
    // Closed before the rename below, which some platforms refuse for an open file.
    file.close();
    const QJsonObject saved = document.object();
    if (!document.isObject() || saved.value(QLatin1String("format")).toInt() != kFormat) {
        const QString aside = _path + QStringLiteral(".unreadable");
        // QFile::rename() does not overwrite, so an earlier set-aside file has to go first.
        QFile::remove(aside);
        QFile::rename(_path, aside);
        return QStringLiteral("The demo shop in %1 could not be read (%2); a new one starts and "
                              "the old file is kept as %3")
            .arg(_path,
                 error.error != QJsonParseError::NoError ? error.errorString()
                                                         : QStringLiteral("not a saved shop"),
                 aside);
    }
    const QJsonObject parts = saved.value(QLatin1String("parts")).toObject();
    QMutexLocker lock(&_mutex);
    // A part without a section in the file is not called and keeps its starting records.
    for (const SavedPart &part : std::as_const(_parts)) {
        if (parts.contains(part.name))
            part.restore(parts.value(part.name).toObject());
    }
    return QStringLiteral("The demo shop as it was left, from %1 (--fresh starts a new one)")
        .arg(_path);
}

void DemoShopFile::save() const
{
    // Held until the file is written, so that concurrent saves run one after another and an older
    // state cannot replace a newer one.
    QMutexLocker lock(&_mutex);
    QJsonObject parts;
    for (const SavedPart &part : _parts)
        parts.insert(part.name, part.save());
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{"format", kFormat}, {"parts", parts}}).toJson();
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(_path).absolutePath());
    QSaveFile file(_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "Cannot keep the demo shop in %s: %s\n", qPrintable(_path),
                     qPrintable(file.errorString()));
        std::fflush(stderr);
    }
}

QJsonArray arrayOf(const QList<QJsonObject> &records)
{
    QJsonArray array;
    for (const QJsonObject &record : records)
        array.append(record);
    return array;
}

// Anything that is not an array gives an empty list, and an entry that is not an object becomes an
// empty one.
QList<QJsonObject> objectsOf(const QJsonValue &array)
{
    QList<QJsonObject> records;
    for (const QJsonValue &each : array.toArray())
        records.append(each.toObject());
    return records;
}

QJsonObject objectOf(const QHash<QString, QList<QJsonObject>> &recordsByKey)
{
    QJsonObject object;
    for (auto each = recordsByKey.cbegin(); each != recordsByKey.cend(); ++each)
        object.insert(each.key(), arrayOf(each.value()));
    return object;
}

QHash<QString, QList<QJsonObject>> listsOf(const QJsonValue &object)
{
    QHash<QString, QList<QJsonObject>> lists;
    const QJsonObject byKey = object.toObject();
    for (auto each = byKey.constBegin(); each != byKey.constEnd(); ++each)
        lists.insert(each.key(), objectsOf(each.value()));
    return lists;
}

QJsonArray arrayOf(const QSet<QString> &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

QSet<QString> textsOf(const QJsonValue &array)
{
    QSet<QString> texts;
    for (const QJsonValue &each : array.toArray())
        texts.insert(each.toString());
    return texts;
}

QJsonObject objectOf(const QHash<QString, QString> &texts)
{
    QJsonObject object;
    for (auto each = texts.cbegin(); each != texts.cend(); ++each)
        object.insert(each.key(), each.value());
    return object;
}

QHash<QString, QString> textHashOf(const QJsonValue &object)
{
    QHash<QString, QString> texts;
    const QJsonObject byKey = object.toObject();
    for (auto each = byKey.constBegin(); each != byKey.constEnd(); ++each)
        texts.insert(each.key(), each.value().toString());
    return texts;
}

} // namespace corvanta::fake
