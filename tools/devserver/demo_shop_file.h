#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <functional>

namespace corvanta::fake {

// One part of the demo shop as its file keeps it: a book's records written as a JSON object, and
// put back from one.
struct SavedPart
{
    QString name;
    std::function<QJsonObject()> save;
    std::function<void(const QJsonObject &saved)> restore;
};

// The file in which the dev server keeps its demo shop across restarts: one JSON document with a
// section for each part of the shop, written whole after every change and read back at the next
// start. Every member may be called from any of the server's threads.
class DemoShopFile
{
public:
    explicit DemoShopFile(QString path);

    const QString &path() const { return _path; }
    void add(const SavedPart &part);
    void add(const QList<SavedPart> &parts);

    // Puts back into the parts what the file holds. A missing file leaves the shop as it starts;
    // a file that does not read is set aside (".unreadable" is added to its name) and the shop
    // starts afresh. Answers a line that tells which happened.
    QString restore();
    // Writes every part at once (the old file stays whole until the new one is complete); a
    // failure is told on standard error and the shop goes on.
    void save() const;

private:
    QString _path;
    QList<SavedPart> _parts;
    mutable QMutex _mutex;
};

// Lists of records and the like, as the parts write them.
QJsonArray arrayOf(const QList<QJsonObject> &records);
QList<QJsonObject> objectsOf(const QJsonValue &array);
QJsonObject objectOf(const QHash<QString, QList<QJsonObject>> &recordsByKey);
QHash<QString, QList<QJsonObject>> listsOf(const QJsonValue &object);
QJsonArray arrayOf(const QSet<QString> &texts);
QSet<QString> textsOf(const QJsonValue &array);
QJsonObject objectOf(const QHash<QString, QString> &texts);
QHash<QString, QString> textHashOf(const QJsonValue &object);

} // namespace corvanta::fake
