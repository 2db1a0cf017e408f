/*
 * Keeps the demo shop's sales in memory together with the stock movements, sale events and credit
 * entries that follow from them, and serves them as paged lists. Seeded and incoming sales take
 * the same path: recordedSale builds the stored form, then noteSale derives the side records.
 * Voiding changes a sale's status and appends further records instead of removing old ones. The
 * ledger, its route handlers and its cash source share one state through a shared pointer, guarded
 * by one mutex. The helpers that read or extend the lists do not lock, so their callers must
 * already hold it.
 */
#include "demo_sales.h"

#include "demo_catalog_json.h"
#include "demo_shop_file.h"
#include "demo_values.h"

#include "fake_backend/fake_backend.h"

#include <QMutex>

#include <algorithm>
#include <cmath>

namespace corvanta::fake {

// Sales and the movements they caused, newest last; handlers run on the server's thread.
struct SalesLedgerState
{
    // Set in the constructor and only read afterwards.
    DemoClock clock;
    // At most one hook, empty until onVoid sets it. It is called while the mutex is held.
    DemoSalesLedger::VoidHook voided;
    // Guards the four lists and the hook. It is not recursive, so code that holds it must not call
    // a ledger method that locks it again.
    QMutex mutex;
    QList<QJsonObject> sales;
    // Ids are numbered from the list's size, so entries must only ever be appended; removing one
    // would make a later id repeat.
    QList<QJsonObject> adjustments;
    // Discounts given and sales voided, each entry under the id of its sale.
    QList<QJsonObject> events;
    QList<QJsonObject> credits;
};

namespace {

constexpr int kDefaultLimit = 20;

// A line's tax as the till works it out, to the cent: inside the price or on top of it.
double lineTax(double amount, double rate, const QString &mode)
{
    // Checked first, so an untaxed line never reaches the formulas below.
    if (rate <= 0 || mode == QLatin1String("none"))
        return 0;
    // Any mode other than "none" and "exclusive" is worked out as inclusive. At 5 percent an
    // amount of 567 gives 567 * 5 / 100 = 28.35 on top, or 567 * 5 / 105 = 27 inside the price.
    return cents(mode == QLatin1String("exclusive") ? amount * rate / 100
                                                    : amount * rate / (100 + rate));
}

// The backend's form of a sale the till sent.
QJsonObject recordedSale(const QString &storeId, const QJsonObject &payload,
                         const QString &receiptNumber, const QString &id, const QString &createdAt)
{
    // A missing mode, or one that is not text, means no tax.
    const QString mode = payload[QLatin1String("taxMode")].toString(QStringLiteral("none"));
    QJsonArray items;
    double subtotal = 0;
    double taxTotal = 0;
    for (const QJsonValue &each : payload[QLatin1String("items")].toArray()) {
        // The line is copied whole and then extended, so fields not touched here, such as the
        // product's name and cost, stay in the record for the reports.
        QJsonObject line = each.toObject();
        // Rounded per line before adding up, so the subtotal agrees with the line totals shown.
        const double amount = cents(line[QLatin1String("unitPrice")].toDouble() *
                                    line[QLatin1String("quantity")].toDouble());
        const double tax = lineTax(amount, line[QLatin1String("taxRate")].toDouble(), mode);
        // The size is read before the line is appended, so numbering starts at 1: the first line
        // of sale-demo-1 is sale-demo-1-1.
        line.insert(QStringLiteral("id"), QStringLiteral("%1-%2").arg(id).arg(items.size() + 1));
        line.insert(QStringLiteral("saleId"), id);
        line.insert(QStringLiteral("total"), amount);
        line.insert(QStringLiteral("taxAmount"), tax);
        subtotal += amount;
        taxTotal += tax;
        items.append(line);
    }
    const double discount = payload[QLatin1String("discount")].toDouble();
    // Inclusive tax is already in the subtotal and must not be added again. With a subtotal of 567
    // and a discount of 17 the total is 550; in exclusive mode, with 28.35 of tax, it is 578.35.
    const double total =
        cents(subtotal - discount + (mode == QLatin1String("exclusive") ? taxTotal : 0));
    // A field the payload lacks, such as customerId, reads as undefined, and QJsonObject then
    // leaves its key out of the record.
    return {{"id", id},
            {"storeId", storeId},
            {"userId", "user-owner"},
            {"userName", "Demo Owner"},
            {"receiptNumber", receiptNumber},
            {"subtotal", cents(subtotal)},
            {"discount", discount},
            {"total", total},
            {"taxMode", mode},
            {"taxTotal", cents(taxTotal)},
            {"paymentMethod", payload[QLatin1String("paymentMethod")]},
            {"paymentDetails", payload[QLatin1String("paymentDetails")]},
            {"status", "COMPLETED"},
            {"createdAt", createdAt},
            {"customerId", payload[QLatin1String("customerId")]},
            {"items", items}};
}

// The movements, events and credit entries a new sale leaves behind.
void noteSale(SalesLedgerState &state, const QJsonObject &sale)
{
    // One movement for each line, negative because the goods leave the stock: selling 2 is noted
    // as -2. The receipt number serves as the reason and ties the movement to its sale.
    for (const QJsonValue &line : sale[QLatin1String("items")].toArray()) {
        state.adjustments.append(
            {{"id", QStringLiteral("adj-%1").arg(state.adjustments.size() + 1)},
             {"storeId", sale[QLatin1String("storeId")]},
             {"productName", line[QLatin1String("productName")]},
             {"userName", sale[QLatin1String("userName")]},
             {"type", "SALE"},
             {"quantity", -line[QLatin1String("quantity")].toDouble()},
             {"reason", sale[QLatin1String("receiptNumber")]},
             {"createdAt", sale[QLatin1String("createdAt")]}});
    }
    const double discount = sale[QLatin1String("discount")].toDouble();
    // A sale without a discount leaves no event behind.
    if (discount > 0) {
        // The percentage is rounded to a whole number: 17 off 567 is 2.998 and shows as 3. A
        // subtotal of 0 gives 0 instead of a division by zero.
        const double subtotal = sale[QLatin1String("subtotal")].toDouble();
        state.events.append(
            {{"id", sale[QLatin1String("id")]},
             {"storeId", sale[QLatin1String("storeId")]},
             {"receiptNumber", sale[QLatin1String("receiptNumber")]},
             {"userName", sale[QLatin1String("userName")]},
             {"type", "DISCOUNT"},
             {"discount", discount},
             {"discountPercent", subtotal > 0 ? std::round(discount * 100 / subtotal) : 0},
             {"createdAt", sale[QLatin1String("createdAt")]}});
    }
    // Only sales on credit reach the customers' list. The customer's name is a fixed demo value
    // and is not looked up from the sale's customerId.
    if (sale[QLatin1String("paymentMethod")].toString() == QLatin1String("CREDIT")) {
        state.credits.append({{"id", QStringLiteral("credit-%1").arg(state.credits.size() + 1)},
                              {"storeId", sale[QLatin1String("storeId")]},
                              {"customerName", "Rahim Uddin"},
                              {"userName", sale[QLatin1String("userName")]},
                              {"type", "CREDIT"},
                              {"amount", sale[QLatin1String("total")]},
                              {"notes", sale[QLatin1String("receiptNumber")]},
                              {"createdAt", sale[QLatin1String("createdAt")]}});
    }
}

// Builds a one-line payload in the form recordedSale reads, so the seeds get their totals and
// taxes by the same sums as real sales. The cost is set at 85 percent of the price, for example
// 335.75 for 395, which gives the reports a profit to show.
QJsonObject seedPayload(const char *name, double price, double quantity, double rate,
                        const char *method, double discount)
{
    const QJsonObject line{{"productName", name},
                           {"quantity", quantity},
                           {"unitPrice", price},
                           {"costPrice", cents(price * 0.85)},
                           {"taxRate", rate}};
    QJsonObject details;
    // The cash received is exactly the amount due, hence no change. This agrees with the recorded
    // total because the seeds are tax-inclusive and nothing is added on top.
    if (QLatin1String(method) == QLatin1String("CASH"))
        details = {{"cashReceived", cents(price * quantity - discount)}, {"change", 0}};
    else
        details = {{"txnId", "TXN-DEMO-1"}};
    return {{"items", QJsonArray{line}},
            {"discount", discount},
            {"taxMode", "inclusive"},
            {"paymentMethod", method},
            {"paymentDetails", details}};
}

// Whether a record's store and time fall within the request's store and bounds.
bool within(const QJsonObject &record, const RecordedRequest &request)
{
    return record[QLatin1String("storeId")].toString() == storeIdOf(request) &&
           ShopPeriod(request.queryValue(QStringLiteral("from")),
                      request.queryValue(QStringLiteral("to")))
               .contains(record[QLatin1String("createdAt")].toString());
}

// Without a search text every record matches. Otherwise the text may stand anywhere in the field,
// in upper or lower case. The caller picks the field, since each list is searched by a different
// one.
bool matches(const QJsonObject &record, const char *field, const RecordedRequest &request)
{
    const QString search = request.queryValue(QStringLiteral("search")).value_or(QString());
    return search.isEmpty() ||
           record[QLatin1String(field)].toString().contains(search, Qt::CaseInsensitive);
}

// Missing, unreadable, zero and negative values all give the fallback. The result is therefore at
// least 1, which pageOf relies on when it divides by the limit and counts pages from 1.
int queryNumber(const RecordedRequest &request, const char *name, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(QLatin1String(name)).value_or(QString()).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

// One page of records, newest first (the later of two with the same time first).
FakeResponse pageOf(QList<QJsonObject> records, const RecordedRequest &request)
{
    // The lists are kept oldest first. Reversing them before a stable sort is what puts the later
    // of two equal times first; a plain sort would leave their order open.
    std::reverse(records.begin(), records.end());
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
        // Times are compared as text, so the records must share one format whose alphabetical
        // order is also the order in time.
        return a[QLatin1String("createdAt")].toString() > b[QLatin1String("createdAt")].toString();
    });
    const int limit = queryNumber(request, "limit", kDefaultLimit);
    const int page = queryNumber(request, "page", 1);
    QJsonArray data;
    // Page 3 with a limit of 20 skips 40 records. The cast makes the product a qsizetype, so a
    // large page number does not overflow an int. A page past the end gives an empty list, not an
    // error.
    for (const QJsonObject &record : records.mid(qsizetype(page - 1) * limit, limit))
        data.append(record);
    // Counts all matching records, not just those on this page.
    const qsizetype total = records.size();
    // Pages are rounded up: 41 records at 20 a page give (41 + 19) / 20 = 3 pages, and no records
    // give 0.
    return FakeResponse::json(
        jsonBytesOf(QJsonObject{{"data", data},
                                {"total", total},
                                {"page", page},
                                {"limit", limit},
                                {"totalPages", (total + limit - 1) / limit}}));
}

// Picks the sales that fit the request's store, bounds and receipt search. An empty status lets
// every status through. The caller must hold the mutex.
QList<QJsonObject> salesOf(SalesLedgerState &state, const RecordedRequest &request,
                           const QString &status)
{
    QList<QJsonObject> found;
    // The const view keeps the loop from detaching, and so copying, the implicitly shared list.
    for (const QJsonObject &sale : std::as_const(state.sales)) {
        if (within(sale, request) && matches(sale, "receiptNumber", request) &&
            (status.isEmpty() || sale[QLatin1String("status")].toString() == status))
            found.append(sale);
    }
    return found;
}

// The counterpart of salesOf for the side lists: the search field varies, and the type takes the
// place of the status. An empty type lets all types through. The caller must hold the mutex here
// as well.
QList<QJsonObject> filtered(const QList<QJsonObject> &records, const RecordedRequest &request,
                            const char *searchField, const QString &type)
{
    QList<QJsonObject> found;
    for (const QJsonObject &record : records) {
        if (within(record, request) && matches(record, searchField, request) &&
            (type.isEmpty() || record[QLatin1String("type")].toString() == type))
            found.append(record);
    }
    return found;
}

// Takes the record by value, so the tag goes into the reply's copy and not into the ledger.
QJsonObject tagged(QJsonObject record, const char *feedType)
{
    record.insert(QStringLiteral("feedType"), QLatin1String(feedType));
    return record;
}

// Merges up to three lists into one page. Each source has its own type filter and search field,
// while store and bounds apply to all of them. The rows are gathered source by source, and the
// sort in pageOf then mixes them by time.
FakeResponse feed(SalesLedgerState &state, const RecordedRequest &request)
{
    // Without the parameter the split gives one empty name, which matches no source, so the page
    // is empty.
    const QStringList sources =
        request.queryValue(QStringLiteral("sources")).value_or(QString()).split(u',');
    QList<QJsonObject> rows;
    // Held across all three sources, so a sale recorded meanwhile cannot show in one of them and
    // be missing from another.
    QMutexLocker lock(&state.mutex);
    if (sources.contains(QStringLiteral("sales"))) {
        const QString status =
            request.queryValue(QStringLiteral("salesStatus")).value_or(QString());
        for (const QJsonObject &sale : salesOf(state, request, status))
            rows.append(tagged(sale, "sale"));
    }
    if (sources.contains(QStringLiteral("adjustments"))) {
        const QString type =
            request.queryValue(QStringLiteral("adjustmentType")).value_or(QString());
        for (const QJsonObject &entry : filtered(state.adjustments, request, "productName", type))
            rows.append(tagged(entry, "adjustment"));
    }
    if (sources.contains(QStringLiteral("customers"))) {
        const QString type =
            request.queryValue(QStringLiteral("customerTxType")).value_or(QString());
        for (const QJsonObject &entry : filtered(state.credits, request, "customerName", type))
            rows.append(tagged(entry, "customer"));
    }
    return pageOf(rows, request);
}

// Looks at the shop's current day only and ignores any bounds in the request. Voided sales drop
// out of the total, but their movements still count, both the SALE and the later RETURN. The
// number of alerts is a constant 0.
FakeResponse insights(SalesLedgerState &state, const RecordedRequest &request)
{
    const QDate today = state.clock.shopToday();
    auto isToday = [&today](const QJsonObject &record) {
        return DemoClock::dayOf(record[QLatin1String("createdAt")].toString()) == today;
    };
    double total = 0;
    int movements = 0;
    QMutexLocker lock(&state.mutex);
    for (const QJsonObject &sale : std::as_const(state.sales)) {
        if (sale[QLatin1String("storeId")].toString() == storeIdOf(request) && isToday(sale) &&
            sale[QLatin1String("status")].toString() == QLatin1String("COMPLETED"))
            total += sale[QLatin1String("total")].toDouble();
    }
    for (const QJsonObject &entry : std::as_const(state.adjustments)) {
        if (entry[QLatin1String("storeId")].toString() == storeIdOf(request) && isToday(entry))
            ++movements;
    }
    return FakeResponse::json(jsonBytesOf(QJsonObject{
        {"totalSalesToday", cents(total)}, {"movementsToday", movements}, {"alertsToday", 0}}));
}

// Marks the sale as voided, then notes the event and the returned goods, and finally tells the
// hook. It all happens under one lock, so no list shows a half-voided sale.
FakeResponse voidSale(SalesLedgerState &state, const RecordedRequest &request)
{
    const QString id = request.pathParams.value(QStringLiteral("id"));
    QMutexLocker lock(&state.mutex);
    // Iterates by reference, because the status is changed in the stored sale itself.
    for (QJsonObject &sale : state.sales) {
        // A sale of another store is passed over like an unknown id, so both end in the 404 below.
        if (sale[QLatin1String("id")].toString() != id ||
            sale[QLatin1String("storeId")].toString() != storeIdOf(request))
            continue;
        // Refusing a second voiding keeps the goods from being returned twice and the hook from
        // running twice.
        if (sale[QLatin1String("status")].toString() != QLatin1String("COMPLETED"))
            return FakeResponse::error(409, QStringLiteral("SALE_ALREADY_VOIDED"),
                                       QStringLiteral("This sale is already voided."));
        sale.insert(QStringLiteral("status"), QStringLiteral("VOIDED"));
        // Read once, so the event and all the returns carry the same time. The sale keeps its own
        // createdAt.
        const QString now = state.clock.shopNowText();
        state.events.append({{"id", id},
                             {"storeId", sale[QLatin1String("storeId")]},
                             {"receiptNumber", sale[QLatin1String("receiptNumber")]},
                             {"userName", "Demo Owner"},
                             {"type", "VOID"},
                             {"discount", sale[QLatin1String("discount")]},
                             {"discountPercent", 0},
                             {"createdAt", now}});
        // These reverse the movements from noteSale: a line sold as -2 comes back as 2, so the two
        // cancel out.
        for (const QJsonValue &line : sale[QLatin1String("items")].toArray()) {
            state.adjustments.append(
                {{"id", QStringLiteral("adj-%1").arg(state.adjustments.size() + 1)},
                 {"storeId", sale[QLatin1String("storeId")]},
                 {"productName", line[QLatin1String("productName")]},
                 {"userName", "Demo Owner"},
                 {"type", "RETURN"},
                 {"quantity", line[QLatin1String("quantity")]},
                 {"reason", sale[QLatin1String("receiptNumber")]},
                 {"createdAt", now}});
        }
        // Called last, with the sale already marked VOIDED. The mutex is still held, so the hook
        // must not call back into the ledger's locking methods, or it would deadlock.
        if (state.voided)
            state.voided(sale);
        return FakeResponse::json(jsonBytesOf(sale));
    }
    return FakeResponse::error(404, QStringLiteral("SALE_NOT_FOUND"),
                               QStringLiteral("No such sale."));
}

} // namespace

// Without seeds the ledger starts with empty lists but is otherwise ready for use, since the clock
// is set before the early return.
DemoSalesLedger::DemoSalesLedger(DemoClock clock, bool seeded)
    : _state(std::make_shared<SalesLedgerState>())
{
    _state->clock = std::move(clock);
    if (!seeded)
        return;
    // Read once, so the seeds keep their exact distances from each other. The offsets are in
    // hours, so the shop day a seed falls on depends on the time of the start: soon after
    // midnight, even the sale of an hour ago belongs to yesterday.
    const QDateTime started = _state->clock.shopNow();
    const struct
    {
        const char *store;
        QJsonObject payload;
        int hoursAgo;
    } seeds[] = {
        {"store-main", seedPayload("Miniket Rice 5 kg", 395, 2, 5, "CASH", 0), 1},
        {"store-main", seedPayload("Soybean Oil 1 l", 189, 3, 5, "BKASH", 17), 3},
        {"store-main", seedPayload("Black Tea 400 g", 245, 1, 15, "CASH", 0), 27},
        {"store-main", seedPayload("Red Lentils", 120, 2.5, 0, "CARD", 0), 50},
        {"store-market", seedPayload("Eggs (dozen)", 150, 2, 5, "CASH", 0), 2},
        {"store-market", seedPayload("Onions", 60, 4, 0, "NAGAD", 10), 30},
    };
    int number = 0;
    for (const auto &seed : seeds) {
        ++number;
        // The number is padded to six digits, so the first receipt is D-000001. It runs on across
        // both stores.
        const QJsonObject sale =
            recordedSale(QLatin1String(seed.store), seed.payload,
                         QStringLiteral("D-%1").arg(number, 6, 10, QLatin1Char('0')),
                         QStringLiteral("sale-demo-%1").arg(number),
                         DemoClock::text(started.addSecs(-3600 * seed.hoursAgo)));
        // No lock is needed yet, because nothing else can hold the state before the constructor
        // returns.
        _state->sales.append(sale);
        noteSale(*_state, sale);
    }
}

// Const because only the shared state changes, not the ledger object. The id is not compared with
// those already recorded, so the caller must pass each sale just once.
void DemoSalesLedger::recordSale(const QString &storeId, const QJsonObject &payload,
                                 const QString &receiptNumber, const QString &id) const
{
    // Built before the lock is taken, so the mutex is held only while the lists grow. The clock
    // derives the sale's time from the payload.
    const QJsonObject sale =
        recordedSale(storeId, payload, receiptNumber, id, _state->clock.madeAtText(payload));
    QMutexLocker lock(&_state->mutex);
    // The sale and its side records go in under one lock, so readers see both or neither.
    _state->sales.append(sale);
    noteSale(*_state, sale);
}

// Returns copies, the last recorded first, which need not be the latest by createdAt. Voided sales
// are included, so callers that add up money must check the status.
QList<QJsonObject> DemoSalesLedger::sales(const QString &storeId) const
{
    QList<QJsonObject> found;
    QMutexLocker lock(&_state->mutex);
    for (auto it = _state->sales.crbegin(); it != _state->sales.crend(); ++it) {
        if ((*it)[QLatin1String("storeId")].toString() == storeId)
            found.append(*it);
    }
    return found;
}

// The returned function holds the state itself, so it keeps working after this ledger object is
// gone and sees sales recorded later. It locks the mutex on each call and must not be called by
// code that already holds it.
CashSource DemoSalesLedger::cash() const
{
    return [state = _state](const QString &storeId, QDate day, CashTally &tally) {
        QMutexLocker lock(&state->mutex);
        for (const QJsonObject &sale : std::as_const(state->sales)) {
            // Skipping voided sales takes their cash off the day they were made, not the day they
            // were voided.
            if (sale[QLatin1String("storeId")].toString() != storeId ||
                sale[QLatin1String("status")].toString() != QLatin1String("COMPLETED") ||
                DemoClock::dayOf(sale[QLatin1String("createdAt")].toString()) != day)
                continue;
            const QString method = sale[QLatin1String("paymentMethod")].toString();
            const double total = sale[QLatin1String("total")].toDouble();
            // The total is counted, not the cash handed over, because the change went back out of
            // the drawer.
            if (method == QLatin1String("CASH")) {
                tally.add(CashFlow::sales, total);
            } else if (method == QLatin1String("CREDIT")) {
                // Only what was paid at once on a credit sale is cash. For a total of 500, a
                // payment of 200 counts as 200 and one of 600 as 500; a missing figure counts as
                // 0. Other payment methods add nothing.
                const double paidNow =
                    sale[QLatin1String("paymentDetails")][QLatin1String("cashReceived")].toDouble();
                tally.add(CashFlow::onCredit, std::clamp(paidNow, 0.0, total));
            }
        }
    };
}

// The four lists as one object, taken under one lock so they fit together. The keys must match
// those restore reads. The clock and the hook are not part of it.
QJsonObject DemoSalesLedger::state() const
{
    QMutexLocker lock(&_state->mutex);
    return {{"sales", arrayOf(_state->sales)},
            {"adjustments", arrayOf(_state->adjustments)},
            {"events", arrayOf(_state->events)},
            {"credits", arrayOf(_state->credits)}};
}

// Replaces all four lists rather than merging, so the seeds and anything recorded before are
// dropped. New movement ids continue from the size of the restored list.
void DemoSalesLedger::restore(const QJsonObject &saved) const
{
    QMutexLocker lock(&_state->mutex);
    _state->sales = objectsOf(saved.value(QLatin1String("sales")));
    _state->adjustments = objectsOf(saved.value(QLatin1String("adjustments")));
    _state->events = objectsOf(saved.value(QLatin1String("events")));
    _state->credits = objectsOf(saved.value(QLatin1String("credits")));
}

// A later call replaces the earlier hook. The lock keeps the swap from meeting a voiding in
// progress on the server's thread.
void DemoSalesLedger::onVoid(VoidHook hook) const
{
    QMutexLocker lock(&_state->mutex);
    _state->voided = std::move(hook);
}

void DemoSalesLedger::install(FakeBackend &backend) const
{
    // The handlers capture this copy instead of the ledger object, so the routes stay valid after
    // that object is destroyed.
    const std::shared_ptr<SalesLedgerState> state = _state;
    backend.on("GET", "/sales", [state](const RecordedRequest &request) {
        const QString status = request.queryValue(QStringLiteral("status")).value_or(QString());
        // Taken here because neither salesOf nor pageOf locks. It stays held until the page is
        // built.
        QMutexLocker lock(&state->mutex);
        return pageOf(salesOf(*state, request, status), request);
    });
    backend.on("GET", "/sales/:id", [state](const RecordedRequest &request) {
        const QString id = request.pathParams.value(QStringLiteral("id"));
        QMutexLocker lock(&state->mutex);
        for (const QJsonObject &sale : std::as_const(state->sales)) {
            // Both must match, so a sale of another store answers as not found, just as in
            // voidSale.
            if (sale[QLatin1String("id")].toString() == id &&
                sale[QLatin1String("storeId")].toString() == storeIdOf(request))
                return FakeResponse::json(jsonBytesOf(sale));
        }
        return FakeResponse::error(404, QStringLiteral("SALE_NOT_FOUND"),
                                   QStringLiteral("No such sale."));
    });
    backend.on("PATCH", "/sales/:id/void",
               [state](const RecordedRequest &request) { return voidSale(*state, request); });
    backend.on("GET", "/activity/insights",
               [state](const RecordedRequest &request) { return insights(*state, request); });
    backend.on("GET", "/activity/feed",
               [state](const RecordedRequest &request) { return feed(*state, request); });
    backend.on("GET", "/activity/sale-events", [state](const RecordedRequest &request) {
        QMutexLocker lock(&state->mutex);
        // The empty type asks for discounts and voidings together.
        return pageOf(filtered(state->events, request, "receiptNumber", QString()), request);
    });
    backend.on("GET", "/activity/customer-transactions", [state](const RecordedRequest &request) {
        const QString type = request.queryValue(QStringLiteral("type")).value_or(QString());
        QMutexLocker lock(&state->mutex);
        return pageOf(filtered(state->credits, request, "customerName", type), request);
    });
    backend.on("GET", "/activity/stock-adjustments", [state](const RecordedRequest &request) {
        const QString type = request.queryValue(QStringLiteral("type")).value_or(QString());
        QMutexLocker lock(&state->mutex);
        return pageOf(filtered(state->adjustments, request, "productName", type), request);
    });
}

} // namespace corvanta::fake
