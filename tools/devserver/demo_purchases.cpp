/*
 * Keeps the demo shop's purchases, suppliers and supplier payments in memory and answers the
 * routes that read and change them. Money is summed in whole cents and turned into decimals only
 * for answers and figures handed out. A payment is noted both on its purchase and as paid shares
 * of the purchase's lines, so paying and deleting a payment must change both. One mutex guards
 * this state; the product stock belongs to the catalogue, which has its own mutex and is changed
 * after this one is released. The returned cash and period functions read the same shared state as
 * the routes.
 */
#include "demo_purchases.h"

#include "demo_catalog.h"
#include "demo_catalog_json.h"
#include "demo_values.h"

#include "fake_backend/fake_backend.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvanta::fake {

namespace {

using Cents = qint64;

// Rounds instead of truncating, since a decimal amount may sit just below its cent value: 19.99 *
// 100 comes out slightly under 1999 and would lose a cent.
Cents toCents(double amount)
{
    return Cents(std::llround(amount * 100));
}

double money(Cents cents)
{
    return double(cents) / 100;
}

// Unset texts are held as empty strings here, and the JSON shows them as null.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// The form in which supplier names are compared: "  Karim   TRADERS " and "Karim Traders" both
// give "karim traders". It serves comparison alone and is not stored or shown.
QString supplierKey(const QString &name)
{
    return name.simplified().toLower();
}

// Despite its name it also answers for suppliers and payments; `what` begins the message, as in
// "Supplier not found."
FakeResponse purchaseNotFound(const QString &what)
{
    return FakeResponse::error(404, QStringLiteral("NOT_FOUND"),
                               what + QStringLiteral(" not found."));
}

FakeResponse invalid(const QString &message)
{
    return FakeResponse::error(400, QStringLiteral("VALIDATION"), message);
}

// One product of a purchase. `total` is fixed when the line is read, while `paid` moves with the
// payments.
struct Line
{
    QString id;
    QString productId;
    QString productName;
    double quantity = 0;
    double unitCost = 0;
    // False for a line that is bought and owed like the others but leaves the product's stock as
    // it is.
    bool updateStock = true;
    Cents total = 0;
    // The part of `total` covered so far by payment allocations; the difference is what the line
    // can still take.
    Cents paid = 0;
};

// The share of a payment that went to one line. It is kept so that deleting the payment can give
// exactly this amount back to that line.
struct Allocation
{
    QString id;
    QString lineId;
    QString productName;
    Cents amount = 0;
};

struct Payment
{
    QString id;
    Cents amount = 0;
    QString method;
    QString notes;
    // Shop time as text. The cash and period figures go by this time, not by the purchase's date.
    QString paidAt;
    QList<Allocation> allocations;
};

// A purchase with its lines and payments. Its total, paid amount and status are worked out from
// those lists on demand, so there is no stored sum to update when a payment comes or goes.
struct Purchase
{
    QString id;
    QString storeId;
    QString vendorName;
    // Empty when the purchase names no vendor. The vendor's name is held beside it as a copy,
    // which saveSupplier updates when a supplier is renamed.
    QString supplierId;
    QString invoiceNumber;
    // Kept as text and compared as text, which follows time only as long as the dates share one
    // year-first form.
    QString purchaseDate;
    QString paymentMethod;
    QString notes;
    QString createdAt;
    QString updatedAt;
    QList<Line> lines;
    QList<Payment> payments;

    Cents total() const
    {
        Cents sum = 0;
        for (const Line &line : lines)
            sum += line.total;
        return sum;
    }
    Cents paid() const
    {
        Cents sum = 0;
        for (const Payment &payment : payments)
            sum += payment.amount;
        return sum;
    }
    Cents outstanding() const { return std::max<Cents>(0, total() - paid()); }
    QString status() const
    {
        // Tested first, so a purchase whose total is 0 counts as paid without a payment. With a
        // total of 3400, a payment of 1500 gives PARTIAL and no payment gives UNPAID.
        if (paid() >= total())
            return QStringLiteral("PAID");
        return paid() > 0 ? QStringLiteral("PARTIAL") : QStringLiteral("UNPAID");
    }
};

struct Supplier
{
    QString id;
    QString storeId;
    QString name;
    QString phone;
    QString notes;
};

// What the routes share. The mutex covers the suppliers, the purchases and the sync ids; the
// catalogue behind `stock` is locked separately.
struct PurchaseState
{
    QMutex mutex;
    std::shared_ptr<DemoCatalog> stock;
    QList<Supplier> suppliers;
    QList<Purchase> purchases;
    // Writes already applied, by their offline sync id.
    QSet<QString> appliedSyncIds;
    DemoClock clock;
};

// The lines' dues in order take what a payment leaves unallocated.
void allocateInOrder(Purchase &purchase, Payment &payment, Cents amount)
{
    // With dues of 6800 and 1980, an amount of 7000 fills the first line and puts 200 on the
    // second.
    for (Line &line : purchase.lines) {
        const Cents share = std::min(amount, line.total - line.paid);
        // Skips lines that are already settled and, once the amount is used up, the rest, so no
        // empty allocations are recorded.
        if (share <= 0)
            continue;
        line.paid += share;
        amount -= share;
        payment.allocations.append({newId(), line.id, line.productName, share});
    }
}

// A payment made at `paidAt`, the shop's wall clock.
std::optional<QString> payPurchase(Purchase &purchase, Cents amount, const QString &method,
                                   const QString &notes, const QJsonArray &allocations,
                                   const QString &paidAt)
{
    // The result is an error text, and an empty optional means the payment was made. Since the
    // amount may not exceed what is owed, the lines have room for it.
    if (amount <= 0 || amount > purchase.outstanding())
        return QStringLiteral("The amount must be above 0 and at most what is owed.");
    Payment payment{newId(), amount, method, notes, paidAt, {}};
    Cents allocated = 0;
    for (const QJsonValue &each : allocations) {
        const QString lineId = each[QLatin1String("purchaseItemId")].toString();
        const Cents share = toCents(each[QLatin1String("amount")].toDouble());
        auto line = std::find_if(purchase.lines.begin(), purchase.lines.end(),
                                 [&lineId](const Line &l) { return l.id == lineId; });
        if (line == purchase.lines.end() || share <= 0 || share > line->total - line->paid)
            return QStringLiteral("An allocation does not fit its line.");
        line->paid += share;
        allocated += share;
        payment.allocations.append({newId(), line->id, line->productName, share});
    }
    if (allocated > amount)
        return QStringLiteral("The allocations exceed the amount.");
    // What the named allocations leave over is spread by line order: of a payment of 1000 with 600
    // allocated, 400 goes this way. Without named allocations that is the whole amount.
    allocateInOrder(purchase, payment, amount - allocated);
    purchase.payments.append(payment);
    // The payment counts as a change of the purchase, made at the time of paying.
    purchase.updatedAt = paidAt;
    return std::nullopt;
}

// The short form used in lists and as the answer to most writes; it has the sums but not the lines
// or the payments.
QJsonObject purchaseJson(const Purchase &purchase)
{
    return {{"id", purchase.id},
            {"storeId", purchase.storeId},
            {"userId", "user-owner"},
            {"userName", "Demo Owner"},
            {"vendorName", textOrNull(purchase.vendorName)},
            {"supplierId", textOrNull(purchase.supplierId)},
            {"invoiceNumber", textOrNull(purchase.invoiceNumber)},
            {"purchaseDate", purchase.purchaseDate},
            {"totalAmount", money(purchase.total())},
            {"paymentMethod", purchase.paymentMethod},
            {"paymentStatus", purchase.status()},
            {"paidAmount", money(purchase.paid())},
            {"notes", textOrNull(purchase.notes)},
            {"createdAt", purchase.createdAt},
            {"updatedAt", purchase.updatedAt}};
}

// The short form with the lines and the payments added, and under each payment the allocations
// that tell which lines it covered.
QJsonObject detailJson(const Purchase &purchase)
{
    QJsonObject detail = purchaseJson(purchase);
    QJsonArray lines;
    for (const Line &line : purchase.lines)
        lines.append(QJsonObject{{"id", line.id},
                                 {"purchaseId", purchase.id},
                                 {"productId", line.productId},
                                 {"productName", line.productName},
                                 {"quantity", line.quantity},
                                 {"unitCost", line.unitCost},
                                 {"total", money(line.total)},
                                 {"paidAmount", money(line.paid)}});
    QJsonArray payments;
    for (const Payment &payment : purchase.payments) {
        QJsonArray allocations;
        for (const Allocation &allocation : payment.allocations)
            allocations.append(QJsonObject{{"id", allocation.id},
                                           {"paymentId", payment.id},
                                           {"purchaseItemId", allocation.lineId},
                                           {"productName", allocation.productName},
                                           {"amount", money(allocation.amount)}});
        payments.append(QJsonObject{{"id", payment.id},
                                    {"purchaseId", purchase.id},
                                    {"userName", "Demo Owner"},
                                    {"amount", money(payment.amount)},
                                    {"paymentMethod", payment.method},
                                    {"notes", textOrNull(payment.notes)},
                                    {"paidAt", payment.paidAt},
                                    {"createdAt", payment.paidAt},
                                    {"allocations", allocations}});
    }
    detail.insert(QLatin1String("items"), lines);
    detail.insert(QLatin1String("payments"), payments);
    return detail;
}

// Scans the purchases anew at each call, so the figures follow edits, payments and deletions
// without being stored. The caller must hold the state's mutex.
QJsonObject supplierJson(const PurchaseState &state, const Supplier &supplier)
{
    qint64 count = 0;
    Cents total = 0;
    Cents paid = 0;
    QString last;
    for (const Purchase &purchase : state.purchases) {
        if (purchase.supplierId != supplier.id)
            continue;
        ++count;
        total += purchase.total();
        paid += purchase.paid();
        // The later text is the later date. An empty text sorts before any date, so a supplier
        // without purchases ends up with null.
        last = std::max(last, purchase.purchaseDate);
    }
    return {{"id", supplier.id},
            {"name", supplier.name},
            {"phone", textOrNull(supplier.phone)},
            {"notes", textOrNull(supplier.notes)},
            {"purchaseCount", count},
            {"totalPurchased", money(total)},
            {"totalPaid", money(paid)},
            {"outstanding", money(total - paid)},
            {"lastPurchaseAt", textOrNull(last)}};
}

// Gives a pointer into the state's list, valid only while the mutex is held and no purchase is
// added or removed. A purchase of another store counts as not found.
Purchase *findPurchase(PurchaseState &state, const RecordedRequest &request)
{
    const QString id = request.pathParams.value(QStringLiteral("id"));
    for (Purchase &purchase : state.purchases) {
        if (purchase.id == id && purchase.storeId == storeIdOf(request))
            return &purchase;
    }
    return nullptr;
}

// Works like findPurchase, with the same limits on how long the pointer may be used.
Supplier *findSupplier(PurchaseState &state, const RecordedRequest &request)
{
    const QString id = request.pathParams.value(QStringLiteral("id"));
    for (Supplier &supplier : state.suppliers) {
        if (supplier.id == id && supplier.storeId == storeIdOf(request))
            return &supplier;
    }
    return nullptr;
}

// The store's supplier of that name, made when there is none.
QString supplierFor(PurchaseState &state, const QString &storeId, const QString &name,
                    const QString &phone)
{
    // A blank name gives an empty id, and no supplier is made.
    if (name.trimmed().isEmpty())
        return {};
    for (const Supplier &supplier : std::as_const(state.suppliers)) {
        // The match ignores case and extra spaces. A supplier found this way keeps its own phone;
        // the phone passed in is used only for a new one.
        if (supplier.storeId == storeId && supplierKey(supplier.name) == supplierKey(name))
            return supplier.id;
    }
    state.suppliers.append({newId(), storeId, name.simplified(), phone, {}});
    return state.suppliers.last().id;
}

bool matchesFilters(const Purchase &purchase, const RecordedRequest &request)
{
    const auto query = [&request](const char *key) {
        // A missing parameter reads as empty, and the tests below treat an empty value as no
        // filter.
        return request.queryValue(key).value_or(QString());
    };
    // The first ten characters are the day of a year-first date. Comparing days rather than full
    // times makes both ends inclusive, so a purchase late on the `to` day is still found.
    const QString from = query("from").left(10);
    const QString to = query("to").left(10);
    const QString day = purchase.purchaseDate.left(10);
    const QString search = query("search").trimmed().toLower();
    if ((!from.isEmpty() && day < from) || (!to.isEmpty() && day > to))
        return false;
    if (!query("paymentStatus").isEmpty() && purchase.status() != query("paymentStatus"))
        return false;
    if (!query("supplierId").isEmpty() && purchase.supplierId != query("supplierId"))
        return false;
    // Keeps purchases with something still owed, but only for the exact value "true"; another
    // value leaves this filter off.
    if (query("due") == QLatin1String("true") && purchase.outstanding() <= 0)
        return false;
    // The search looks for a part of the vendor's name or of the invoice number, so "kt-10" finds
    // KT-1001 and KT-1002.
    return search.isEmpty() || purchase.vendorName.toLower().contains(search) ||
           purchase.invoiceNumber.toLower().contains(search);
}

// Returns pointers into the state, so the caller must hold the mutex until it has finished with
// them.
QList<const Purchase *> storePurchases(const PurchaseState &state, const RecordedRequest &request)
{
    QList<const Purchase *> found;
    for (const Purchase &purchase : state.purchases) {
        if (purchase.storeId == storeIdOf(request) && matchesFilters(purchase, request))
            found.append(&purchase);
    }
    std::sort(found.begin(), found.end(), [](const Purchase *a, const Purchase *b) {
        // Newest purchase date first; purchases with the same date are ordered by when they were
        // entered, the latest first.
        return std::pair(a->purchaseDate, a->createdAt) > std::pair(b->purchaseDate, b->createdAt);
    });
    return found;
}

FakeResponse purchasePage(PurchaseState &state, const RecordedRequest &request)
{
    QMutexLocker lock(&state.mutex);
    const QList<const Purchase *> found = storePurchases(state, request);
    // A limit that is not a number reads as 0 and is raised to 1, which also keeps the division
    // below from dividing by zero.
    const int limit = std::max(1, request.queryValue("limit").value_or("20").toInt());
    // Rounds up: 45 purchases at 20 a page give (45 + 19) / 20 = 3 pages. An empty list still has
    // one page, so the clamp below has a valid range.
    const int pages = std::max(1, int((found.size() + limit - 1) / limit));
    // A page past the end becomes the last one. Page 9 of 3 turns into page 3, which starts at
    // index 40 and holds the remaining five of 45.
    const int page = std::clamp(request.queryValue("page").value_or("1").toInt(), 1, pages);
    QJsonArray data;
    for (const Purchase *purchase : found.mid((page - 1) * limit, limit))
        data.append(purchaseJson(*purchase));
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"data", data},
                                                      {"total", int(found.size())},
                                                      {"page", page},
                                                      {"limit", limit},
                                                      {"totalPages", pages}}));
}

// Sums over all purchases that pass the filters, not over one page, so the figures describe the
// whole filtered list.
FakeResponse purchaseSummary(PurchaseState &state, const RecordedRequest &request)
{
    QMutexLocker lock(&state.mutex);
    Cents total = 0;
    Cents paid = 0;
    Cents outstanding = 0;
    const QList<const Purchase *> found = storePurchases(state, request);
    for (const Purchase *purchase : found) {
        total += purchase->total();
        paid += purchase->paid();
        outstanding += purchase->outstanding();
    }
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"total", money(total)},
                                                      {"paidTotal", money(paid)},
                                                      {"outstandingTotal", money(outstanding)},
                                                      {"count", int(found.size())}}));
}

FakeResponse vendors(PurchaseState &state, const RecordedRequest &request)
{
    QMutexLocker lock(&state.mutex);
    QStringList names;
    // The names come from the purchases, not from the suppliers, so a supplier without purchases
    // is not listed. Names are told apart by exact spelling, and case is ignored only for the
    // order.
    for (const Purchase &purchase : std::as_const(state.purchases)) {
        if (purchase.storeId == storeIdOf(request) && !purchase.vendorName.isEmpty() &&
            !names.contains(purchase.vendorName))
            names.append(purchase.vendorName);
    }
    names.sort(Qt::CaseInsensitive);
    return FakeResponse::json(jsonBytesOf(QJsonArray::fromStringList(names)));
}

// Looks for a purchase of the store with the same invoice number. The vendor narrows the search
// when given; without one, a match from another vendor counts too. A blank number matches nothing.
FakeResponse duplicateInvoice(PurchaseState &state, const RecordedRequest &request)
{
    const QString invoice = request.queryValue("invoiceNumber").value_or(QString()).trimmed();
    const QString vendor = request.queryValue("vendorName").value_or(QString());
    QMutexLocker lock(&state.mutex);
    for (const Purchase &purchase : std::as_const(state.purchases)) {
        if (purchase.storeId == storeIdOf(request) && !invoice.isEmpty() &&
            purchase.invoiceNumber.compare(invoice, Qt::CaseInsensitive) == 0 &&
            (vendor.isEmpty() || supplierKey(purchase.vendorName) == supplierKey(vendor)))
            return FakeResponse::json(
                jsonBytesOf(QJsonObject{{"id", purchase.id},
                                        {"invoiceNumber", purchase.invoiceNumber},
                                        {"purchaseDate", purchase.purchaseDate},
                                        {"totalAmount", money(purchase.total())}}));
    }
    // The JSON value null tells the client that there is no duplicate; it is an ordinary answer,
    // not an error.
    return FakeResponse::json("null");
}

// Raises (or, undoing, lowers) the stock of the lines that move stock, and takes their new cost
// and selling prices; the catalogue sees the products as changed now.
void applyToStock(DemoCatalog &stock, const QString &storeId, const QList<Line> &lines,
                  const QJsonArray &items, bool updateCost, int sign)
{
    // Takes the catalogue's mutex itself, so the caller must not hold it already. Products are
    // looked up within the purchase's store, and a line whose product is not found there is passed
    // over.
    QMutexLocker lock(&stock.mutex);
    for (qsizetype i = 0; i < stock.products.size(); ++i) {
        QJsonObject product = stock.products[i].toObject();
        if (product[QLatin1String("storeId")].toString() != storeId)
            continue;
        bool changed = false;
        // The search goes on after a match, because a product may stand on several lines: lines of
        // 10 and 5 raise its stock by 15, and the last line's prices stay.
        for (qsizetype l = 0; l < lines.size(); ++l) {
            const Line &line = lines[l];
            if (line.productId != product[QLatin1String("id")].toString())
                continue;
            if (line.updateStock) {
                const double now = product[QLatin1String("stock")].toDouble();
                product.insert(QLatin1String("stock"),
                               std::round((now + sign * line.quantity) * 1000) / 1000);
            }
            // Prices are taken only when goods come in. Undoing a purchase lowers the stock but
            // leaves the cost and selling prices where they are.
            if (sign > 0 && updateCost)
                product.insert(QLatin1String("costPrice"), line.unitCost);
            // `items` has to run parallel to `lines`, as readLines keeps it. When undoing, the
            // array is empty; reading past its end gives an undefined value, which is no number.
            const QJsonValue selling = items.at(l)[QLatin1String("sellingPrice")];
            if (sign > 0 && selling.isDouble())
                product.insert(QLatin1String("sellingPrice"), selling.toDouble());
            changed = true;
        }
        if (changed) {
            // The stamp is taken once per product, however many of its lines were applied.
            product.insert(QLatin1String("updatedAt"), stock.nextStamp());
            stock.products[i] = product;
        }
    }
}

std::optional<QString> readLines(const QJsonArray &items, QList<Line> &lines)
{
    // Appends one line per item, in the same order, which applyToStock relies on to find an item
    // by its line's index. It returns an error text or, when all is well, nothing; after an error
    // the list may be partly filled and should be dropped.
    for (const QJsonValue &item : items) {
        Line line{newId(),
                  item[QLatin1String("productId")].toString(),
                  item[QLatin1String("productName")].toString(),
                  std::round(item[QLatin1String("quantity")].toDouble() * 1000) / 1000,
                  item[QLatin1String("unitCost")].toDouble(),
                  item[QLatin1String("updateStock")].toBool(true)};
        // The quantity is rounded to three decimals before this test, so 0.0004 becomes 0 and is
        // refused. A cost of 0 is allowed, and a missing cost reads as 0.
        if (line.productId.isEmpty() || line.quantity <= 0 || line.unitCost < 0)
            return QStringLiteral("Every line needs a product, a quantity and a cost.");
        // Rounded once per line, so a purchase's total is the exact sum of its lines' totals. 25.5
        // at 98 each gives 2499, held as 249900 cents.
        line.total = toCents(line.quantity * line.unitCost);
        lines.append(line);
    }
    if (lines.isEmpty())
        return QStringLiteral("A purchase needs at least one line.");
    return std::nullopt;
}

FakeResponse createPurchase(FakeBackend &backend, PurchaseState &state,
                            const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString syncId = body[QLatin1String("offlineSyncId")].toString();
    const QJsonArray items = body[QLatin1String("items")].toArray();
    Purchase purchase;
    // Needs nothing but the body, so a faulty request is refused before the lock is taken or a
    // supplier is made.
    if (const auto error = readLines(items, purchase.lines))
        return invalid(*error);
    {
        QMutexLocker lock(&state.mutex);
        // A repeat of a write already taken is answered as created, without a second purchase and
        // without raising the stock again.
        if (!syncId.isEmpty() && state.appliedSyncIds.contains(syncId))
            return FakeResponse::json(jsonBytesOf(QJsonObject{{"id", syncId}}), 201);
        // The sync id becomes the purchase's id, so the first answer and the answer to a repeat
        // name the same purchase.
        purchase.id = syncId.isEmpty() ? newId() : syncId;
        purchase.storeId = storeIdOf(request);
        purchase.vendorName = body[QLatin1String("vendorName")].toString().simplified();
        // May add a supplier as a side effect, when the vendor's name is new to the store.
        purchase.supplierId = supplierFor(state, purchase.storeId, purchase.vendorName,
                                          body[QLatin1String("vendorPhone")].toString());
        purchase.invoiceNumber = body[QLatin1String("invoiceNumber")].toString();
        const QString now = state.clock.shopNowText();
        purchase.purchaseDate = body[QLatin1String("purchaseDate")].toString(now);
        purchase.paymentMethod = body[QLatin1String("paymentMethod")].toString("CASH");
        purchase.notes = body[QLatin1String("notes")].toString();
        purchase.createdAt = purchase.updatedAt = now;
        // Capped at the total, so 500 paid on a purchase of 300 is recorded as 300. Together with
        // the test for above 0 this meets payPurchase's conditions, which is why its result is not
        // read.
        const Cents paid =
            std::min(toCents(body[QLatin1String("paidAmount")].toDouble()), purchase.total());
        if (paid > 0)
            payPurchase(purchase, paid, purchase.paymentMethod, {}, {}, now);
        state.purchases.append(purchase);
        // Stored under the same lock as the purchase, so a repeat that arrives at the same time
        // sees both or neither.
        if (!syncId.isEmpty())
            state.appliedSyncIds.insert(syncId);
    }
    // Runs after the state's lock has ended, so the two mutexes are not held together. It works on
    // the local purchase, not on the stored one.
    applyToStock(*state.stock, purchase.storeId, purchase.lines, items,
                 body[QLatin1String("updateCostPrice")].toBool(), 1);
    // Sent last, so that a device fetching on this event finds the new stock.
    backend.sendEvent("{}");
    return FakeResponse::json(jsonBytesOf(purchaseJson(purchase)), 201);
}

FakeResponse updatePurchase(PurchaseState &state, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    QMutexLocker lock(&state.mutex);
    Purchase *purchase = findPurchase(state, request);
    if (!purchase)
        return purchaseNotFound(QStringLiteral("Purchase"));
    // A field missing from the body keeps its value, while a null reads as an empty text and
    // clears it. The lines and payments can't be changed by this route.
    const auto take = [&body](const char *key, QString &field) {
        if (body.contains(QLatin1String(key)))
            field = body[QLatin1String(key)].toString();
    };
    take("vendorName", purchase->vendorName);
    take("invoiceNumber", purchase->invoiceNumber);
    take("purchaseDate", purchase->purchaseDate);
    take("notes", purchase->notes);
    // The supplier follows the vendor's name: a new name finds or makes another supplier, and a
    // blank one leaves the purchase without any.
    purchase->supplierId = supplierFor(state, purchase->storeId, purchase->vendorName, {});
    purchase->updatedAt = state.clock.shopNowText();
    return FakeResponse::json(jsonBytesOf(purchaseJson(*purchase)));
}

FakeResponse deletePurchase(FakeBackend &backend, PurchaseState &state,
                            const RecordedRequest &request)
{
    Purchase removed;
    {
        QMutexLocker lock(&state.mutex);
        const Purchase *purchase = findPurchase(state, request);
        if (!purchase)
            return purchaseNotFound(QStringLiteral("Purchase"));
        // The copy is needed twice: the pointer is no longer valid once the list changes, and the
        // lines are still wanted after the lock to take the goods out of stock.
        removed = *purchase;
        state.purchases.removeIf([&removed](const Purchase &p) { return p.id == removed.id; });
    }
    // Lowers the stock by the bought quantities. With no items and no cost update, prices stay as
    // they are.
    applyToStock(*state.stock, removed.storeId, removed.lines, {}, false, -1);
    backend.sendEvent("{}");
    return FakeResponse::json("{}");
}

FakeResponse recordPayment(PurchaseState &state, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString syncId = body[QLatin1String("offlineSyncId")].toString();
    QMutexLocker lock(&state.mutex);
    Purchase *purchase = findPurchase(state, request);
    if (!purchase)
        return purchaseNotFound(QStringLiteral("Purchase"));
    // A repeated payment is answered with the purchase as it now stands, and nothing is paid
    // twice. The purchase is looked up first, so a repeat for a deleted purchase gets a 404.
    if (!syncId.isEmpty() && state.appliedSyncIds.contains(syncId))
        return FakeResponse::json(jsonBytesOf(purchaseJson(*purchase)), 201);
    if (const auto error =
            payPurchase(*purchase, toCents(body[QLatin1String("amount")].toDouble()),
                        body[QLatin1String("paymentMethod")].toString("CASH"),
                        body[QLatin1String("notes")].toString(),
                        body[QLatin1String("allocations")].toArray(), state.clock.shopNowText()))
        return invalid(*error);
    // The id is noted only after the payment went through, so a refused payment can be corrected
    // and sent again under the same id.
    if (!syncId.isEmpty())
        state.appliedSyncIds.insert(syncId);
    return FakeResponse::json(jsonBytesOf(purchaseJson(*purchase)), 201);
}

FakeResponse deletePayment(PurchaseState &state, const RecordedRequest &request)
{
    QMutexLocker lock(&state.mutex);
    Purchase *purchase = findPurchase(state, request);
    if (!purchase)
        return purchaseNotFound(QStringLiteral("Purchase"));
    const QString paymentId = request.pathParams.value(QStringLiteral("paymentId"));
    for (qsizetype i = 0; i < purchase->payments.size(); ++i) {
        if (purchase->payments[i].id != paymentId)
            continue;
        // Gives the shares back to the lines before the payment goes, since its allocations are
        // the record of which line got what. Deleting the one payment of 1500 on a purchase of
        // 3400 makes it UNPAID with 3400 owed.
        for (const Allocation &allocation : std::as_const(purchase->payments[i].allocations)) {
            for (Line &line : purchase->lines) {
                if (line.id == allocation.lineId)
                    line.paid -= allocation.amount;
            }
        }
        // The removal shifts the later payments and ends the use of this index, so the function
        // returns right after it.
        purchase->payments.removeAt(i);
        purchase->updatedAt = state.clock.shopNowText();
        return FakeResponse::json("{}");
    }
    return purchaseNotFound(QStringLiteral("Payment"));
}

// Settles the named purchases in full. Unknown ids, those of other stores and purchases with
// nothing owed are passed over and not counted.
FakeResponse bulkPay(PurchaseState &state, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString method = body[QLatin1String("paymentMethod")].toString("CASH");
    QMutexLocker lock(&state.mutex);
    int count = 0;
    Cents total = 0;
    for (const QJsonValue &id : body[QLatin1String("purchaseIds")].toArray()) {
        for (Purchase &purchase : state.purchases) {
            if (purchase.id != id.toString() || purchase.storeId != storeIdOf(request))
                continue;
            // Read before paying, because it is 0 afterwards. An id listed twice is therefore paid
            // and counted once.
            const Cents owed = purchase.outstanding();
            // An empty result from payPurchase means success, hence the negation.
            if (owed > 0 &&
                !payPurchase(purchase, owed, method, {}, {}, state.clock.shopNowText())) {
                ++count;
                total += owed;
            }
        }
    }
    return FakeResponse::json(
        jsonBytesOf(QJsonObject{{"paidCount", count}, {"totalPaid", money(total)}}), 201);
}

// Lists the store's suppliers by name, ignoring case, with figures that supplierJson works out for
// each from the purchases.
FakeResponse supplierList(PurchaseState &state, const RecordedRequest &request)
{
    QMutexLocker lock(&state.mutex);
    QList<const Supplier *> found;
    for (const Supplier &supplier : state.suppliers) {
        if (supplier.storeId == storeIdOf(request))
            found.append(&supplier);
    }
    std::sort(found.begin(), found.end(), [](const Supplier *a, const Supplier *b) {
        return a->name.toLower() < b->name.toLower();
    });
    QJsonArray answer;
    for (const Supplier *supplier : found)
        answer.append(supplierJson(state, *supplier));
    return FakeResponse::json(jsonBytesOf(answer));
}

FakeResponse oneSupplier(PurchaseState &state, const RecordedRequest &request)
{
    QMutexLocker lock(&state.mutex);
    const Supplier *supplier = findSupplier(state, request);
    return supplier ? FakeResponse::json(jsonBytesOf(supplierJson(state, *supplier)))
                    : purchaseNotFound(QStringLiteral("Supplier"));
}

// Serves both creating and editing. The phone and notes are replaced as a whole, so leaving them
// out of the body clears them.
FakeResponse saveSupplier(PurchaseState &state, const RecordedRequest &request, bool creating)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString name = body[QLatin1String("name")].toString().simplified();
    if (name.isEmpty())
        return invalid(QStringLiteral("A name is required."));
    QMutexLocker lock(&state.mutex);
    // Names are unique within a store, compared without regard to case and extra spaces. When
    // editing, the supplier itself is left out of the test, so it can be saved under its own name
    // or with other capitals.
    for (const Supplier &other : std::as_const(state.suppliers)) {
        if (other.storeId == storeIdOf(request) && supplierKey(other.name) == supplierKey(name) &&
            (creating || other.id != request.pathParams.value(QStringLiteral("id"))))
            return FakeResponse::error(409, QStringLiteral("SUPPLIER_EXISTS"),
                                       QStringLiteral("A supplier with this name exists."));
    }
    Supplier *supplier = nullptr;
    if (creating) {
        state.suppliers.append({newId(), storeIdOf(request), name, {}, {}});
        // Taken after the append, since adding to the list may move its elements and would leave
        // an earlier pointer invalid.
        supplier = &state.suppliers.last();
    } else if (!(supplier = findSupplier(state, request))) {
        return purchaseNotFound(QStringLiteral("Supplier"));
    }
    supplier->name = name;
    supplier->phone = body[QLatin1String("phone")].toString();
    supplier->notes = body[QLatin1String("notes")].toString();
    // The purchases hold their own copy of the vendor's name. Without this the search, the vendor
    // list and the duplicate check would still go by the old one.
    for (Purchase &purchase : state.purchases) {
        if (purchase.supplierId == supplier->id)
            purchase.vendorName = name;
    }
    return FakeResponse::json(jsonBytesOf(supplierJson(state, *supplier)), creating ? 201 : 200);
}

// Gathers the supplier's purchase lines into one entry per product, with how often it was bought
// and the latest cost and date.
FakeResponse supplierProducts(PurchaseState &state, const RecordedRequest &request)
{
    QMutexLocker lock(&state.mutex);
    const Supplier *supplier = findSupplier(state, request);
    if (!supplier)
        return purchaseNotFound(QStringLiteral("Supplier"));
    QHash<QString, QJsonObject> byProduct;
    for (const Purchase &purchase : std::as_const(state.purchases)) {
        if (purchase.supplierId != supplier->id)
            continue;
        for (const Line &line : purchase.lines) {
            QJsonObject &entry = byProduct[line.productId];
            // A new entry has no date yet and reads as empty, so the first line is taken as the
            // latest. On equal dates the purchase that stands later in the list wins.
            const bool later =
                purchase.purchaseDate >= entry[QLatin1String("lastPurchasedAt")].toString();
            entry.insert(QLatin1String("productId"), line.productId);
            entry.insert(QLatin1String("productName"), line.productName);
            // Counts lines, not purchases: a product on two lines of one purchase adds 2.
            entry.insert(QLatin1String("timesBought"),
                         entry[QLatin1String("timesBought")].toInt() + 1);
            if (later) {
                entry.insert(QLatin1String("lastUnitCost"), line.unitCost);
                entry.insert(QLatin1String("lastPurchasedAt"), purchase.purchaseDate);
            }
        }
    }
    QJsonArray answer;
    // The entries come out of a hash, so their order is not fixed.
    for (const QJsonObject &entry : std::as_const(byProduct))
        answer.append(entry);
    return FakeResponse::json(jsonBytesOf(answer));
}

// History that is already in the demo stock: it is not applied again. Each seeded purchase was
// paid, where it was, on the day it was made.
void seed(PurchaseState &state)
{
    const QDateTime now = state.clock.shopNow();
    // The dates are counted back from the clock's present, so the history has the same age
    // whenever the server is started.
    const auto daysAgo = [&now](int days) { return DemoClock::text(now.addDays(-days)); };
    state.suppliers = {
        {"sup-karim", "store-main", "Karim Traders", "+880 1711-000111", "Rice and oil"},
        {"sup-rupali", "store-main", "Rupali Foods", "01811000222", {}},
        {"sup-haque", "store-market", "Haque Poultry", "01911000333", {}}};
    const auto purchase = [&state, &daysAgo](const QString &id, const QString &storeId,
                                             const QString &supplierId, const QString &vendor,
                                             const QString &invoice, int age, QList<Line> lines,
                                             Cents paid) {
        // Filled by position in the order of the struct's fields, where the vendor's name comes
        // before the supplier's id, the reverse of this function's parameters.
        Purchase made{id,     storeId, vendor,       supplierId,   invoice, daysAgo(age),
                      "CASH", {},      daysAgo(age), daysAgo(age), {},      {}};
        for (Line &line : lines) {
            // Ids built from the purchase and the product stay the same from one start to the
            // next. They are unique only while a product appears once per seeded purchase.
            line.id = id + QLatin1Char('-') + line.productId;
            line.total = toCents(line.quantity * line.unitCost);
            made.lines.append(line);
        }
        if (paid > 0)
            payPurchase(made, paid, made.paymentMethod, {}, {}, made.purchaseDate);
        state.purchases.append(made);
    };
    // 20 at 340 and 12 at 165 make 6800 + 1980 = 8780, so this purchase is fully paid.
    purchase("pur-1001", "store-main", "sup-karim", "Karim Traders", "KT-1001", 12,
             {{{}, "prod-rice", "Miniket Rice 5 kg", 20, 340},
              {{}, "prod-oil", "Soybean Oil 1 l", 12, 165}},
             toCents(8780));
    // 3400 in all with 1500 paid, which leaves 1900 owed and the status PARTIAL.
    purchase("pur-1002", "store-main", "sup-karim", "Karim Traders", "KT-1002", 5,
             {{{}, "prod-rice", "Miniket Rice 5 kg", 10, 340}}, toCents(1500));
    // 2520 for the tea and 2499 for the lentils make 5019, all of it unpaid.
    purchase("pur-1003", "store-main", "sup-rupali", "Rupali Foods", "RF-77", 2,
             {{{}, "prod-tea", "Black Tea 400 g", 12, 210},
              {{}, "prod-lentils", "Red Lentils", 25.5, 98}},
             0);
    purchase("pur-2001", "store-market", "sup-haque", "Haque Poultry", {}, 3,
             {{{}, "prod-eggs", "Eggs (dozen)", 30, 130}}, 0);
}

// The returned function shares ownership of the state and locks it on every call, so it reflects
// payments made after it was handed out.
CashSource cashOf(std::shared_ptr<PurchaseState> state)
{
    return [state = std::move(state)](const QString &storeId, QDate day, CashTally &tally) {
        QMutexLocker lock(&state->mutex);
        for (const Purchase &purchase : std::as_const(state->purchases)) {
            if (purchase.storeId != storeId)
                continue;
            for (const Payment &payment : purchase.payments) {
                // Goes by the payment's own day and method: a purchase from last week paid in cash
                // today belongs to today's drawer, and the part paid by another method doesn't
                // count.
                if (payment.method == QLatin1String("CASH") &&
                    DemoClock::dayOf(payment.paidAt) == day)
                    tally.add(CashFlow::purchases, money(payment.amount));
            }
        }
    };
}

PeriodTotals totalsOf(std::shared_ptr<PurchaseState> state)
{
    // Amount and count go by the purchase's date, the paid sum by each payment's. A purchase of an
    // earlier period settled in this one adds to `paid` alone, so `paid` may exceed `amount`.
    return [state = std::move(state)](const QString &storeId, const ShopPeriod &period) {
        PeriodTotal total;
        Cents amount = 0;
        Cents paid = 0;
        QMutexLocker lock(&state->mutex);
        for (const Purchase &purchase : std::as_const(state->purchases)) {
            if (purchase.storeId != storeId)
                continue;
            if (period.contains(purchase.purchaseDate)) {
                amount += purchase.total();
                total.count += 1;
            }
            for (const Payment &payment : purchase.payments) {
                if (period.contains(payment.paidAt))
                    paid += payment.amount;
            }
        }
        total.amount = money(amount);
        total.paid = money(paid);
        return total;
    };
}

} // namespace

DemoPurchaseBook installDemoPurchases(FakeBackend &backend, std::shared_ptr<DemoCatalog> stock,
                                      DemoClock clock)
{
    // The handlers and the returned functions each hold a share of this state, so it lives as long
    // as one of them does.
    auto state = std::make_shared<PurchaseState>();
    state->stock = std::move(stock);
    state->clock = std::move(clock);
    // Done before any route is registered, when nothing else can reach the state yet, so seeding
    // needs no lock.
    seed(*state);
    FakeBackend *server = &backend;
    // The fixed paths first: the first route that matches answers.
    backend.on("GET", "/stock-purchases/summary", [state](const RecordedRequest &request) {
        return purchaseSummary(*state, request);
    });
    backend.on("GET", "/stock-purchases/vendors",
               [state](const RecordedRequest &request) { return vendors(*state, request); });
    backend.on(
        "GET", "/stock-purchases/duplicate-invoice",
        [state](const RecordedRequest &request) { return duplicateInvoice(*state, request); });
    backend.on("POST", "/stock-purchases/payments/bulk",
               [state](const RecordedRequest &request) { return bulkPay(*state, request); });
    backend.on("GET", "/stock-purchases",
               [state](const RecordedRequest &request) { return purchasePage(*state, request); });
    backend.on("POST", "/stock-purchases", [state, server](const RecordedRequest &request) {
        return createPurchase(*server, *state, request);
    });
    backend.on("GET", "/stock-purchases/:id", [state](const RecordedRequest &request) {
        // Held until the JSON is built, because the pointer leads into the shared list.
        QMutexLocker lock(&state->mutex);
        const Purchase *purchase = findPurchase(*state, request);
        return purchase ? FakeResponse::json(jsonBytesOf(detailJson(*purchase)))
                        : purchaseNotFound(QStringLiteral("Purchase"));
    });
    backend.on("PUT", "/stock-purchases/:id",
               [state](const RecordedRequest &request) { return updatePurchase(*state, request); });
    backend.on("DELETE", "/stock-purchases/:id", [state, server](const RecordedRequest &request) {
        return deletePurchase(*server, *state, request);
    });
    backend.on("POST", "/stock-purchases/:id/payments",
               [state](const RecordedRequest &request) { return recordPayment(*state, request); });
    backend.on("DELETE", "/stock-purchases/:id/payments/:paymentId",
               [state](const RecordedRequest &request) { return deletePayment(*state, request); });
    backend.on("GET", "/suppliers",
               [state](const RecordedRequest &request) { return supplierList(*state, request); });
    backend.on("POST", "/suppliers", [state](const RecordedRequest &request) {
        return saveSupplier(*state, request, true);
    });
    backend.on("GET", "/suppliers/:id",
               [state](const RecordedRequest &request) { return oneSupplier(*state, request); });
    backend.on("PUT", "/suppliers/:id", [state](const RecordedRequest &request) {
        return saveSupplier(*state, request, false);
    });
    backend.on("GET", "/suppliers/:id/products", [state](const RecordedRequest &request) {
        return supplierProducts(*state, request);
    });
    // Both functions read the live state, so the drawer and the period totals follow whatever the
    // routes above change.
    return {cashOf(state), totalsOf(state)};
}

} // namespace corvanta::fake
