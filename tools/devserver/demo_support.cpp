/*
 * Plays the support desk of the demo shop: tickets with their message threads, and the photos
 * attached to them, all in memory. Photos are uploaded first and get an id; a new ticket or a
 * reply then claims them by id, after which they can no longer be discarded. Messages store only
 * photo ids, and the addresses are worked out for each answer. The route handlers share one
 * SupportDesk and lock its mutex before they touch it, while the small helpers rely on their
 * caller holding that lock. state() and restore() turn the whole desk into JSON and back.
 */
#include "demo_support.h"

#include "demo_catalog_json.h"
#include "demo_shop_file.h"
#include "demo_values.h"

#include "fake_backend/fake_backend.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>

namespace corvanta::fake {

namespace {

// Larger uploads are refused: the program never sends more than about 2 MB.
constexpr qsizetype kLargestUpload = 5 * 1000 * 1000;
// Counted in QString units on the trimmed text, so surrounding blanks do not use up the allowance.
constexpr int kLongestBody = 4000;
// The answer of "/support/config" in install() tells clients the same number in its own text;
// change both together.
constexpr int kPhotosPerMessage = 3;

// Filled by position in seedTickets(), upload() and restore(), so a change in the order of the
// fields must be made there too.
struct StoredPhoto
{
    QByteArray bytes;
    QString contentType;
    int width = 0;
    int height = 0;
    // Taken over by a message; such a photo is no longer discarded.
    bool attached = false;
};

} // namespace

// The state behind all the support routes. The mutex covers the lists and the counters alike; it
// is not recursive, so a function that holds it must not call another one that locks.
struct SupportDesk
{
    QMutex mutex;
    // Newest activity first.
    QList<QJsonObject> tickets;
    QHash<QString, StoredPhoto> photos;
    // The counters only go up while the desk is in use, so an id is not given out twice, even
    // after a photo is discarded. They are saved with the desk for the same reason.
    int nextTicket = 1;
    int nextMessage = 1;
    int nextPhoto = 1;
};

namespace {

QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// A picture for the demo threads: bands of colour, as a photo of a receipt might look from afar.
QByteArray demoPhoto(int width, int height, QColor top, QColor bottom)
{
    // Each row gets one colour, mixed by its distance from the top. From white (255) to light grey
    // (192) in a picture 1280 high, row 640 has a share of 0.5, and 255 - 63 * 0.5 = 223.5 is cut
    // to 223 for each channel.
    const QRgb from = top.rgb();
    const QRgb to = bottom.rgb();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const double share = double(y) / height;
        const QRgb colour = qRgb(int(qRed(from) + (qRed(to) - qRed(from)) * share),
                                 int(qGreen(from) + (qGreen(to) - qGreen(from)) * share),
                                 int(qBlue(from) + (qBlue(to) - qBlue(from)) * share));
        // The cast relies on Format_RGB32, which stores each pixel as one 32-bit QRgb.
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Squares of 40 by 40 pixels alternate between the row's colour and a lighter one: at x =
        // 50, y = 10 the sum 1 + 0 is odd and keeps the colour, at x = 10, y = 10 the sum is 0 and
        // lightens it.
        for (int x = 0; x < width; ++x)
            line[x] = (x / 40 + y / 40) % 2 ? colour : QColor(colour).lighter(115).rgb();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.write(image);
    return bytes;
}

// The host comes from the request, so the address works under whatever name and port the client
// used to get here; without that header it falls back to 127.0.0.1. After "/api" the path has to
// match the route that install() registers for photoFile().
QString photoAddress(const RecordedRequest &request, const QString &id)
{
    const QString host = QString::fromUtf8(request.header("host").value_or("127.0.0.1"));
    return QStringLiteral("http://") + host + QStringLiteral("/api/support/attachments/") + id +
           QStringLiteral("/file");
}

QJsonObject photoJson(const RecordedRequest &request, const QString &id, const StoredPhoto &photo)
{
    return {{"id", id},
            {"url", photoAddress(request, id)},
            {"contentType", photo.contentType},
            {"byteSize", int(photo.bytes.size())},
            {"width", photo.width},
            {"height", photo.height}};
}

// Attachments are stored by id; the answers carry addresses that fit the request's own host.
QJsonObject withPhotoAddresses(SupportDesk &desk, const RecordedRequest &request,
                               QJsonObject ticket)
{
    // Works on the ticket passed by value, so the stored one keeps its ids. An id whose photo is
    // gone is left out of the answer.
    QJsonArray messages;
    for (const QJsonValue &value : ticket["messages"].toArray()) {
        QJsonObject message = value.toObject();
        QJsonArray attachments;
        for (const QJsonValue &id : message["attachmentIds"].toArray()) {
            const auto photo = desk.photos.constFind(id.toString());
            if (photo != desk.photos.constEnd())
                attachments.append(photoJson(request, id.toString(), *photo));
        }
        // The ids are internal to the desk; the answer carries "attachments" in their place.
        message.remove("attachmentIds");
        message["attachments"] = attachments;
        messages.append(message);
    }
    ticket["messages"] = messages;
    return ticket;
}

// The list form of a ticket: the thread is dropped and only its length stays. The count is read
// from the original, because the copy has already lost its messages.
QJsonObject summaryOf(const QJsonObject &ticket)
{
    QJsonObject summary = ticket;
    summary.remove("messages");
    summary["messageCount"] = ticket["messages"].toArray().size();
    return summary;
}

// The pointer leads into desk.tickets, so it holds only while the mutex is locked and the list is
// not rearranged; touch() does rearrange it. Null when no ticket has the id.
QJsonObject *findTicket(SupportDesk &desk, const QString &id)
{
    for (QJsonObject &ticket : desk.tickets) {
        if (ticket["id"].toString() == id)
            return &ticket;
    }
    return nullptr;
}

FakeResponse ticketNotFound()
{
    return FakeResponse::error(404, QStringLiteral("TICKET_NOT_FOUND"),
                               QStringLiteral("No such ticket."));
}

FakeResponse badRequest(const QString &message)
{
    return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"), message);
}

// The ids when every one names an uploaded photo that no message has taken yet; none otherwise.
std::optional<QJsonArray> claimPhotos(SupportDesk &desk, const QJsonObject &body)
{
    // Missing ids read as an empty array, which is a valid result for a message without photos.
    // Callers must therefore test the optional and not the array inside it.
    const QJsonArray ids = body["attachmentIds"].toArray();
    if (ids.size() > kPhotosPerMessage)
        return std::nullopt;
    // All ids are checked before the first is marked, so a refused request leaves every photo free
    // for another try.
    for (const QJsonValue &id : ids) {
        const auto photo = desk.photos.constFind(id.toString());
        if (photo == desk.photos.constEnd() || photo->attached)
            return std::nullopt;
    }
    for (const QJsonValue &id : ids)
        desk.photos[id.toString()].attached = true;
    return ids;
}

// Takes the next message number from the desk, so each call uses one up; the caller holds the
// lock, or has the desk to itself while seeding.
QJsonObject newMessage(SupportDesk &desk, const QString &authorKind, const QString &body,
                       const QJsonArray &photoIds, const QString &at)
{
    return {{"id", QStringLiteral("msg-%1").arg(desk.nextMessage++)},
            {"authorKind", authorKind},
            {"body", body},
            {"createdAt", at},
            {"attachmentIds", photoIds}};
}

// Moves the ticket to the top of the list, as the newest activity.
void touch(SupportDesk &desk, QJsonObject *ticket, const QString &at)
{
    (*ticket)["lastMessageAt"] = at;
    // Copied before the removal, because the pointer leads into the very list that changes. Once
    // this function returns the caller's pointer is no longer valid.
    const QJsonObject moved = *ticket;
    desk.tickets.removeIf([&](const QJsonObject &each) { return each["id"] == moved["id"]; });
    desk.tickets.prepend(moved);
}

// Fills a new desk with three threads: one waiting for an answer with an unread reply, one
// resolved and one closed. Tickets are appended here, so they must be made in order of latest
// activity, newest first (about three hours, 8 days and 40 days ago), to keep the order of the
// list.
void seedTickets(SupportDesk &desk, const QDateTime &now)
{
    // Seeded photos are marked as attached from the start, so discard() leaves them alone. They
    // draw on the same counter as uploads: after "att-demo-1" and "att-demo-2" the first upload
    // becomes "att-3".
    const auto photo = [&desk](int width, int height, QColor from, QColor to) {
        const QString id = QStringLiteral("att-demo-%1").arg(desk.nextPhoto++);
        desk.photos.insert(id, {demoPhoto(width, height, from, to), QStringLiteral("image/jpeg"),
                                width, height, true});
        return id;
    };
    const auto ticket = [&desk](const QString &topic, const QString &category,
                                const QString &subject, const QString &status,
                                const QDateTime &opened, bool unread, QJsonArray messages) {
        // The first number is 1000 + 1, hence "tkt-1001". The last activity is read from the final
        // message, so the thread must not be empty and must be in order of time.
        QJsonObject made{{"id", QStringLiteral("tkt-%1").arg(1000 + desk.nextTicket++)},
                         {"topicId", topic},
                         {"category", category},
                         {"subject", subject},
                         {"status", status},
                         {"storeName", "Main Street"},
                         {"createdAt", timeText(opened)},
                         {"lastMessageAt", messages.last().toObject()["createdAt"]},
                         {"hasUnreadReply", unread},
                         {"messages", messages}};
        desk.tickets.append(made);
    };
    const QDateTime yesterday = now.addDays(-1);
    const QString receipt = photo(960, 1280, QColor(Qt::white), QColor(Qt::lightGray));
    const QString printer = photo(1280, 720, QColor(Qt::cyan), QColor(Qt::darkBlue));
    // The entries in braces are evaluated from left to right, so message numbers follow the order
    // of the thread. The last reply is stamped at -3 * 3600 + 60 seconds, which is 2 hours 59
    // minutes before now.
    ticket(QStringLiteral("bug.printer"), QStringLiteral("BUG"),
           QStringLiteral("The printer does not print"), QStringLiteral("WAITING_ON_CUSTOMER"),
           yesterday, true,
           {newMessage(desk, "USER",
                       "The receipt printer stopped printing after the update. It shows a blank "
                       "receipt. Photos attached.",
                       {receipt, printer}, timeText(yesterday)),
            newMessage(desk, "USER", "It is connected over the network, IP 192.168.1.50.", {},
                       timeText(yesterday.addSecs(90))),
            newMessage(desk, "SUPPORT",
                       "Thanks for the photos. Please open Settings > Printers and send a test "
                       "page. Does it print?",
                       {}, timeText(now.addSecs(-3 * 3600))),
            newMessage(desk, "SUPPORT", "If not, tell us the printer's model name.", {},
                       timeText(now.addSecs(-3 * 3600 + 60)))});
    ticket(QStringLiteral("howto.general"), QStringLiteral("HOWTO"),
           QStringLiteral("How do I use a feature?"), QStringLiteral("RESOLVED"), now.addDays(-9),
           false,
           {newMessage(desk, "USER", "How do I set a promotion price for next week only?", {},
                       timeText(now.addDays(-9))),
            newMessage(desk, "SUPPORT",
                       "Open Promotions, choose the product and set the start and end days.", {},
                       timeText(now.addDays(-8)))});
    ticket(QStringLiteral("issue.shop-name"), QStringLiteral("ISSUE"),
           QStringLiteral("Change my shop's name"), QStringLiteral("CLOSED"), now.addDays(-40),
           false,
           {newMessage(desk, "USER", "Please rename the shop to Rahman General Store.", {},
                       timeText(now.addDays(-40)))});
}

// Answers the tickets in the order of the list, which needs no sorting because new tickets and
// replies go to its front.
FakeResponse listTickets(SupportDesk &desk)
{
    QMutexLocker lock(&desk.mutex);
    QJsonArray tickets;
    for (const QJsonObject &ticket : std::as_const(desk.tickets))
        tickets.append(summaryOf(ticket));
    return FakeResponse::json(jsonBytesOf(tickets));
}

// Reading a ticket also changes it: the unread mark is cleared before the answer is made, so the
// answer itself already shows the ticket as read.
FakeResponse oneTicket(SupportDesk &desk, const RecordedRequest &request)
{
    QMutexLocker lock(&desk.mutex);
    QJsonObject *ticket = findTicket(desk, request.pathParams.value(QStringLiteral("id")));
    if (!ticket)
        return ticketNotFound();
    (*ticket)["hasUnreadReply"] = false;
    return FakeResponse::json(jsonBytesOf(withPhotoAddresses(desk, request, *ticket)));
}

// The text fields are checked first and the photos claimed last, so a ticket refused for its texts
// does not use up its photos. A topic needs a dot because the part before it becomes the category:
// "bug.printer" gives "BUG".
FakeResponse createTicket(SupportDesk &desk, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString topic = body["topicId"].toString();
    const QString subject = body["subject"].toString().trimmed();
    const QString text = body["body"].toString().trimmed();
    if (!topic.contains(QLatin1Char('.')) || subject.isEmpty() || text.isEmpty() ||
        text.size() > kLongestBody)
        return badRequest(QStringLiteral("A topic, a subject and a description are needed."));
    QMutexLocker lock(&desk.mutex);
    const std::optional<QJsonArray> photos = claimPhotos(desk, body);
    if (!photos)
        return badRequest(QStringLiteral("A photo is unknown or already sent."));
    // One time for the ticket and its first message, so creation and last activity agree exactly.
    const QString at = nowText();
    QJsonObject ticket{{"id", QStringLiteral("tkt-%1").arg(1000 + desk.nextTicket++)},
                       {"topicId", topic},
                       {"category", topic.section(QLatin1Char('.'), 0, 0).toUpper()},
                       {"subject", subject},
                       {"status", "OPEN"},
                       {"storeName", "Main Street"},
                       {"createdAt", at},
                       {"lastMessageAt", at},
                       {"hasUnreadReply", false},
                       {"context", body["context"]},
                       {"messages", QJsonArray{newMessage(desk, "USER", text, *photos, at)}}};
    desk.tickets.prepend(ticket);
    return FakeResponse::json(jsonBytesOf(summaryOf(ticket)), 201);
}

// Adds the customer's message and sets the status back to OPEN, so a reply also reopens a resolved
// ticket; a closed one answers 409. Both that check and the search come before the photos are
// claimed, so these refusals leave them free.
FakeResponse reply(SupportDesk &desk, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString text = body["body"].toString().trimmed();
    if (text.isEmpty() || text.size() > kLongestBody)
        return badRequest(QStringLiteral("A reply needs some text."));
    QMutexLocker lock(&desk.mutex);
    QJsonObject *ticket = findTicket(desk, request.pathParams.value(QStringLiteral("id")));
    if (!ticket)
        return ticketNotFound();
    if ((*ticket)["status"] == QLatin1String("CLOSED"))
        return FakeResponse::error(409, QStringLiteral("TICKET_CLOSED"),
                                   QStringLiteral("This ticket is closed."));
    const std::optional<QJsonArray> photos = claimPhotos(desk, body);
    if (!photos)
        return badRequest(QStringLiteral("A photo is unknown or already sent."));
    const QString at = nowText();
    const QJsonObject message = newMessage(desk, "USER", text, *photos, at);
    // QJsonArray is a value: the message goes into a copy, which has to be written back to the
    // ticket.
    QJsonArray messages = (*ticket)["messages"].toArray();
    messages.append(message);
    (*ticket)["messages"] = messages;
    (*ticket)["status"] = "OPEN";
    // The last use of the pointer, since touch() moves the ticket within the list.
    touch(desk, ticket, at);
    // The single message is wrapped in a makeshift ticket so that withPhotoAddresses() can fill in
    // its attachments, then taken out again for the answer.
    QJsonObject answer =
        withPhotoAddresses(desk, request, QJsonObject{{"messages", QJsonArray{message}}});
    return FakeResponse::json(jsonBytesOf(answer["messages"].toArray().first()), 201);
}

// Changes only the status: the ticket keeps its place and its last activity, and closing it again
// gives the same answer.
FakeResponse close(SupportDesk &desk, const RecordedRequest &request)
{
    QMutexLocker lock(&desk.mutex);
    QJsonObject *ticket = findTicket(desk, request.pathParams.value(QStringLiteral("id")));
    if (!ticket)
        return ticketNotFound();
    (*ticket)["status"] = "CLOSED";
    return FakeResponse::json(jsonBytesOf(summaryOf(*ticket)));
}

// The type must match exactly, so a content type with added parameters is refused. The checks and
// the reading of the picture's size run before the lock is taken, so a large upload does not hold
// up other requests meanwhile.
FakeResponse upload(SupportDesk &desk, const RecordedRequest &request)
{
    const QString type = QString::fromUtf8(request.header("content-type").value_or(QByteArray()));
    if (type != u"image/jpeg" && type != u"image/webp")
        return FakeResponse::error(415, QStringLiteral("UNSUPPORTED_MEDIA_TYPE"),
                                   QStringLiteral("Only JPEG and WebP photos are taken."));
    if (request.body.isEmpty() || request.body.size() > kLargestUpload)
        return FakeResponse::error(413, QStringLiteral("PAYLOAD_TOO_LARGE"),
                                   QStringLiteral("The photo is too large."));
    QByteArray bytes = request.body;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The size comes from the image reader and not from the client; data it cannot recognise gives
    // an invalid size and is refused.
    const QSize size = QImageReader(&buffer).size();
    if (!size.isValid())
        return badRequest(QStringLiteral("The file is no photo."));
    QMutexLocker lock(&desk.mutex);
    const QString id = QStringLiteral("att-%1").arg(desk.nextPhoto++);
    // Not attached yet: until a message claims it, discard() can still remove it.
    const StoredPhoto photo{bytes, type, size.width(), size.height(), false};
    desk.photos.insert(id, photo);
    return FakeResponse::json(jsonBytesOf(photoJson(request, id, photo)), 201);
}

// Ids that are unknown or already attached are passed over without an error, and the answer counts
// only what was removed. An id given twice counts once, as the second search no longer finds it.
FakeResponse discard(SupportDesk &desk, const RecordedRequest &request)
{
    QMutexLocker lock(&desk.mutex);
    int discarded = 0;
    for (const QJsonValue &id : bodyObjectOf(request)["ids"].toArray()) {
        const auto photo = desk.photos.constFind(id.toString());
        if (photo != desk.photos.constEnd() && !photo->attached) {
            desk.photos.erase(photo);
            ++discarded;
        }
    }
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"discarded", discarded}}));
}

// Serves the stored bytes unchanged under the type they were uploaded with, whether or not a
// message has claimed the photo yet.
FakeResponse photoFile(SupportDesk &desk, const RecordedRequest &request)
{
    QMutexLocker lock(&desk.mutex);
    const auto photo = desk.photos.constFind(request.pathParams.value(QStringLiteral("id")));
    if (photo == desk.photos.constEnd())
        return FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No photo."));
    FakeResponse answer;
    answer.body = photo->bytes;
    answer.contentType = photo->contentType.toUtf8();
    return answer;
}

} // namespace

// Seeding needs no lock, because no handler can hold the new desk yet.
DemoSupport::DemoSupport(const QDateTime &now)
    : _desk(std::make_shared<SupportDesk>())
{
    seedTickets(*_desk, now);
}

DemoSupport::~DemoSupport() = default;

// The whole desk as one JSON object, with the photo bytes in Base64 because JSON has no binary
// type. The key names are the ones restore() looks for; a renamed key must change in both.
QJsonObject DemoSupport::state() const
{
    QMutexLocker lock(&_desk->mutex);
    QJsonObject photos;
    for (auto each = _desk->photos.cbegin(); each != _desk->photos.cend(); ++each)
        photos.insert(each.key(),
                      QJsonObject{{"bytes", QString::fromLatin1(each->bytes.toBase64())},
                                  {"contentType", each->contentType},
                                  {"width", each->width},
                                  {"height", each->height},
                                  {"attached", each->attached}});
    return {{"tickets", arrayOf(_desk->tickets)},
            {"photos", photos},
            {"nextTicket", _desk->nextTicket},
            {"nextMessage", _desk->nextMessage},
            {"nextPhoto", _desk->nextPhoto}};
}

// Replaces the seeded tickets and photos altogether instead of adding to them. The desk object
// itself stays the same, so routes installed earlier see the restored records.
void DemoSupport::restore(const QJsonObject &saved) const
{
    QMutexLocker lock(&_desk->mutex);
    _desk->tickets = objectsOf(saved.value(QLatin1String("tickets")));
    _desk->photos.clear();
    const QJsonObject photos = saved.value(QLatin1String("photos")).toObject();
    for (auto each = photos.constBegin(); each != photos.constEnd(); ++each) {
        const QJsonObject photo = each.value().toObject();
        _desk->photos.insert(
            each.key(),
            {QByteArray::fromBase64(photo.value(QLatin1String("bytes")).toString().toLatin1()),
             photo.value(QLatin1String("contentType")).toString(),
             photo.value(QLatin1String("width")).toInt(),
             photo.value(QLatin1String("height")).toInt(),
             photo.value(QLatin1String("attached")).toBool()});
    }
    // A missing counter keeps its present value. Were the saved numbers not put back, new tickets
    // and photos could get ids that restored ones already have.
    _desk->nextTicket = saved.value(QLatin1String("nextTicket")).toInt(_desk->nextTicket);
    _desk->nextMessage = saved.value(QLatin1String("nextMessage")).toInt(_desk->nextMessage);
    _desk->nextPhoto = saved.value(QLatin1String("nextPhoto")).toInt(_desk->nextPhoto);
}

void DemoSupport::install(FakeBackend &backend) const
{
    // The handlers hold the desk through this shared pointer, so it lives on after the DemoSupport
    // object is gone; DemoShop::install() uses a temporary one.
    const std::shared_ptr<SupportDesk> desk = _desk;
    // "/support/config" is registered ahead of "/support/:id", whose pattern would fit it as well.
    backend.on("GET", "/support/config",
               FakeResponse::json(R"({"attachments":{"enabled":true,"maxPerMessage":3}})"));
    backend.on("POST", "/support/attachments",
               [desk](const RecordedRequest &request) { return upload(*desk, request); });
    backend.on("POST", "/support/attachments/discard",
               [desk](const RecordedRequest &request) { return discard(*desk, request); });
    backend.on("GET", "/support/attachments/:id/file",
               [desk](const RecordedRequest &request) { return photoFile(*desk, request); });
    backend.on("GET", "/support", [desk](const RecordedRequest &) { return listTickets(*desk); });
    backend.on("POST", "/support",
               [desk](const RecordedRequest &request) { return createTicket(*desk, request); });
    backend.on("GET", "/support/:id",
               [desk](const RecordedRequest &request) { return oneTicket(*desk, request); });
    backend.on("POST", "/support/:id/messages",
               [desk](const RecordedRequest &request) { return reply(*desk, request); });
    backend.on("POST", "/support/:id/close",
               [desk](const RecordedRequest &request) { return close(*desk, request); });
}

} // namespace corvanta::fake
