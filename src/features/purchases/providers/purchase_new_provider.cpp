/*
 * Keeps the state of a new purchase form, from the first typed text to the sent body. Lines hold
 * raw texts and are addressed by serial; figures are parsed from them when a total, a comparison
 * or the body is needed. Vendor and invoice share a key that delays the duplicate lookup and
 * discards late answers. save() sends what buildBody() returns, either through the submitter or
 * directly with a sync id that survives failed attempts. Coroutines hold a QPointer to the form
 * and check it after waiting, because the form may be closed meanwhile.
 */
#include "features/purchases/providers/purchase_new_provider.h"

#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/shop/money.h"
#include "core/shop/shop_time.h"
#include "core/shop/supplier_name.h"
#include "core/sync/sale_submitter.h"
#include "features/purchases/utils/purchase_amounts.h"

#include <QPointer>

#include <QCoroFuture>

#include <algorithm>
#include <utility>
#include <vector>

namespace corvanta {

namespace {

// One counter serves all forms in the program, so a serial is not handed out twice, even to lines
// that come back from a draft.
int nextSerial()
{
    static int serial = 0;
    return ++serial;
}

// The figure as a person types it: 12 rather than 12.00.
QString typedText(double value)
{
    // Fifteen significant digits drop the binary tail of a double: 0.1 + 0.2 is written as 0.3,
    // not 0.30000000000000004.
    return QString::number(value, 'g', 15);
}

// Keeps a missing or unreadable figure apart from a typed 0, which buildBody() relies on: a cost
// of 0 is accepted, an empty one is not.
std::optional<double> parsed(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// A form parked while its user creates a missing product. Memory only: it outlives the screen,
// not the program.
struct PurchaseDraft
{
    // The user and store the form belonged to, as draftOwner() joins them; restoreDraft() compares
    // it before using anything else.
    QString owner;
    QString vendorName;
    QString invoice;
    QString purchaseDate;
    QString paymentStatus;
    QString paymentMethod;
    QString paidAmount;
    QString notes;
    QList<PurchaseFormLine> lines;
};

// There is a single slot: stashing again replaces the earlier draft, whoever owned it.
std::optional<PurchaseDraft> &pendingDraft()
{
    static std::optional<PurchaseDraft> draft;
    return draft;
}

} // namespace

// buildBody() adds up this same figure for the lines it sends, so a change to the rounding here
// also changes the total sent.
double PurchaseFormLine::lineTotal() const
{
    return purchaseLineTotal(parseDecimal(quantityText), parseDecimal(unitCostText));
}

namespace {

// Closer than this counts as the same price.
constexpr double kPriceTolerance = 0.001;

bool differsFrom(const QString &typed, double current)
{
    const std::optional<double> value = parsed(typed);
    return value && std::abs(*value - current) > kPriceTolerance;
}

} // namespace

// Without a product there is no catalogue price to compare with, so an empty line never differs.
bool PurchaseFormLine::costDiffers() const
{
    return !productId.isEmpty() && differsFrom(unitCostText, currentCostPrice);
}

bool PurchaseFormLine::sellingDiffers() const
{
    return !productId.isEmpty() && differsFrom(sellingPriceText, currentSellingPrice);
}

PurchaseNewProvider::PurchaseNewProvider(ApiClient &client, const Translator &translator,
                                         const Clock &clock, QString timeZone,
                                         SaleSubmitter *submitter, std::optional<QString> storeId,
                                         QString userId, AppDatabase *database, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _clock(clock)
    , _timeZone(std::move(timeZone))
    , _submitter(submitter)
    , _storeId(std::move(storeId))
    , _userId(std::move(userId))
    , _database(database)
    , _offlineSyncId(SaleSubmitter::newUuidV4())
{
    // Today has to be set before the draft is restored, since a draft with an empty date leaves it
    // standing.
    _purchaseDate = todayText();
    restoreDraft();
    if (_lines.isEmpty())
        _lines.append(newLine());
    // What came back is no new typing: it asks nothing until the vendor or invoice changes.
    _lastSupplierFields = supplierFieldsKey();
    // Each change restarts the timer, so the backend is asked once typing has rested for 400 ms,
    // not at every key. The fields are read when it fires, not when it was started.
    _duplicateTimer.setSingleShot(true);
    _duplicateTimer.setInterval(400);
    connect(&_duplicateTimer, &QTimer::timeout, this, [this] {
        checkDuplicate(supplierFieldsKey(), _invoice.trimmed(), _vendorName.trimmed());
    });
    // Started but not awaited: the form can be used at once, and the lists arrive later through
    // changed().
    fetchVendors();
}

QString PurchaseNewProvider::draftOwner() const
{
    // The null character keeps the two ids apart: without it, user "1" in store "23" and user "12"
    // in store "3" would both give "123".
    return _userId + QChar(0) + _storeId.value_or(QString());
}

void PurchaseNewProvider::stashDraft() const
{
    pendingDraft() = PurchaseDraft{.owner = draftOwner(),
                                   .vendorName = _vendorName,
                                   .invoice = _invoice,
                                   .purchaseDate = _purchaseDate,
                                   .paymentStatus = _paymentStatus,
                                   .paymentMethod = _paymentMethod,
                                   .paidAmount = _paidAmount,
                                   .notes = _notes,
                                   .lines = _lines};
}

bool PurchaseNewProvider::hasDraft()
{
    return pendingDraft().has_value();
}

void PurchaseNewProvider::restoreDraft()
{
    // The slot is emptied before the owner is checked, so a draft is used at most once, and one of
    // another owner is dropped for good.
    std::optional<PurchaseDraft> draft = std::exchange(pendingDraft(), std::nullopt);
    // Another user's purchase, or lines of another store's products, are not this form's.
    if (!draft || draft->owner != draftOwner())
        return;
    _vendorName = draft->vendorName;
    _invoice = draft->invoice;
    if (!draft->purchaseDate.isEmpty())
        _purchaseDate = draft->purchaseDate;
    _paymentStatus = draft->paymentStatus;
    _paymentMethod = draft->paymentMethod;
    _paidAmount = draft->paidAmount;
    _notes = draft->notes;
    for (PurchaseFormLine line : std::as_const(draft->lines)) {
        // The lines get serials of this form, so a call still holding a serial from the parked
        // form cannot reach them.
        line.serial = nextSerial();
        _lines.append(line);
    }
}

PurchaseFormLine PurchaseNewProvider::newLine() const
{
    PurchaseFormLine line;
    line.serial = nextSerial();
    return line;
}

QString PurchaseNewProvider::todayText() const
{
    // The day is that of the zone given to the form, which need not be the zone of the device.
    const CivilTime now = utcFields(localNow(_clock, _timeZone));
    return QString::asprintf("%04lld-%02d-%02d", static_cast<long long>(now.year), now.month,
                             now.day);
}

double PurchaseNewProvider::grandTotal() const
{
    double sum = 0;
    for (const PurchaseFormLine &line : _lines)
        sum += line.lineTotal();
    return toMoney(sum);
}

// Names are compared by supplierKey() rather than as typed, and the first supplier with the same
// key wins. A name that is empty once cleaned matches nobody.
std::optional<Supplier> PurchaseNewProvider::matchedSupplier() const
{
    if (cleanSupplierName(_vendorName).isEmpty())
        return std::nullopt;
    const QString key = supplierKey(_vendorName);
    for (const Supplier &supplier : _suppliers) {
        if (supplierKey(supplier.name) == key)
            return supplier;
    }
    return std::nullopt;
}

// Before the suppliers have arrived no name can be matched, so the answer stays false until then
// instead of calling every vendor new.
bool PurchaseNewProvider::isNewSupplier() const
{
    return _suppliersLoaded && !cleanSupplierName(_vendorName).isEmpty() && !matchedSupplier();
}

// A result counts only for the texts it was asked for. Further typing hides it at once without
// clearing it, and typing the old texts again brings it back.
std::optional<DuplicateInvoice> PurchaseNewProvider::duplicate() const
{
    return _duplicateKey == supplierFieldsKey() ? _duplicate : std::nullopt;
}

// The date, payment status and payment method do not count as input here: changing only those
// leaves the form clean.
bool PurchaseNewProvider::isDirty() const
{
    if (!_vendorName.trimmed().isEmpty() || !_invoice.trimmed().isEmpty() ||
        !_notes.trimmed().isEmpty() || !_paidAmount.trimmed().isEmpty())
        return true;
    return std::any_of(_lines.begin(), _lines.end(), [](const PurchaseFormLine &line) {
        return !line.productId.isEmpty() || !line.quantityText.trimmed().isEmpty() ||
               !line.unitCostText.trimmed().isEmpty() || !line.sellingPriceText.trimmed().isEmpty();
    });
}

// The line being edited is left out, so that picking its own product again is not refused as a
// duplicate.
QStringList PurchaseNewProvider::takenProductIds(int exceptSerial) const
{
    QStringList ids;
    for (const PurchaseFormLine &line : _lines) {
        if (line.serial != exceptSerial && !line.productId.isEmpty())
            ids.append(line.productId);
    }
    return ids;
}

QCoro::Task<> PurchaseNewProvider::loadCachedVendors()
{
    if (!_database || !_storeId)
        co_return;
    QPointer self(this);
    AppDatabase *database = _database;
    const QString store = *_storeId;
    const QString key = QString::fromLatin1(kVendorCacheKey);
    try {
        const std::optional<JsonArray> cached = co_await database->loadList(store, key);
        // A list already present came from a fetch that overlapped this one, and the older cached
        // names must not replace it.
        if (!self || !cached || !_vendorNames.isEmpty())
            co_return;
        QStringList names = PurchasesApiService::vendorNamesOf(*cached);
        if (names.isEmpty())
            co_return;
        _vendorNames = std::move(names);
        Q_EMIT changed();
    } catch (...) {
        // The failure ends here, so fetchVendors() still goes on to ask the backend.
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: vendor cache"));
    }
}

QCoro::Task<> PurchaseNewProvider::fetchVendors()
{
    QPointer self(this);
    // Offline the form still suggests the names it knew.
    co_await loadCachedVendors();
    if (!self)
        co_return;
    try {
        QStringList names = co_await _api.getVendorNames();
        if (!self)
            co_return;
        _vendorNames = std::move(names);
        Q_EMIT changed();
        if (_database && _storeId) {
            JsonArray list;
            for (const QString &name : std::as_const(_vendorNames))
                list.append(name);
            // Not kept is only a shorter list next time offline.
            _database->saveList(*_storeId, QString::fromLatin1(kVendorCacheKey), list);
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: vendors"));
    }
    // The catch above falls through to this point, and the form may have gone while the failed
    // request was under way. Names and suppliers have separate try blocks so that losing one does
    // not cost the other.
    if (!self)
        co_return;
    try {
        QList<Supplier> suppliers = co_await _api.getSuppliers();
        if (!self)
            co_return;
        _suppliers = std::move(suppliers);
        // Set together with the list, even an empty one: from here on isNewSupplier() may call a
        // vendor new.
        _suppliersLoaded = true;
        Q_EMIT changed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: suppliers"));
    }
}

QString PurchaseNewProvider::supplierFieldsKey() const
{
    // The separator keeps invoice "12" with vendor "3" from giving the same key as invoice "1"
    // with vendor "23".
    return _invoice.trimmed() + QChar(0) + _vendorName.trimmed();
}

// The key is built from trimmed texts, so a trailing space starts no lookup. With an empty invoice
// the timer only stops, and a result found earlier no longer fits the key.
void PurchaseNewProvider::supplierFieldsChanged()
{
    const QString key = supplierFieldsKey();
    if (key == _lastSupplierFields)
        return;
    _lastSupplierFields = key;
    Q_EMIT changed();
    _duplicateTimer.stop();
    if (!_invoice.trimmed().isEmpty())
        _duplicateTimer.start();
}

QCoro::Task<> PurchaseNewProvider::checkDuplicate(QString key, QString invoice, QString vendor)
{
    QPointer self(this);
    try {
        std::optional<DuplicateInvoice> found = co_await _api.findDuplicateInvoice(invoice, vendor);
        // The user may have typed on during the request; an answer for older texts is dropped, and
        // the lookup for the newer ones brings its own.
        if (!self || key != supplierFieldsKey())
            co_return;
        _duplicate = std::move(found);
        _duplicateKey = key;
        Q_EMIT changed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: duplicate"));
    }
}

void PurchaseNewProvider::setVendorName(const QString &name)
{
    if (name == _vendorName)
        return;
    _vendorName = name;
    Q_EMIT changed();
    supplierFieldsChanged();
}

void PurchaseNewProvider::setVendorPhone(const QString &phone)
{
    _vendorPhone = phone;
}

void PurchaseNewProvider::setInvoiceNumber(const QString &invoice)
{
    if (invoice == _invoice)
        return;
    _invoice = invoice;
    supplierFieldsChanged();
}

void PurchaseNewProvider::setPurchaseDate(const QString &date)
{
    _purchaseDate = date;
    Q_EMIT changed();
}

void PurchaseNewProvider::setPaymentStatus(const QString &status)
{
    if (status == _paymentStatus)
        return;
    _paymentStatus = status;
    Q_EMIT changed();
}

void PurchaseNewProvider::setPaymentMethod(const QString &method)
{
    if (method == _paymentMethod)
        return;
    _paymentMethod = method;
    Q_EMIT changed();
}

void PurchaseNewProvider::setPaidAmountText(const QString &text)
{
    _paidAmount = text;
    Q_EMIT changed();
}

void PurchaseNewProvider::setNotes(const QString &notes)
{
    _notes = notes;
}

// The pointer goes into the list itself, so it holds only until a line is added or removed. An
// unknown serial gives null, and the setters then do nothing and emit nothing.
PurchaseFormLine *PurchaseNewProvider::lineOf(int serial)
{
    for (PurchaseFormLine &line : _lines) {
        if (line.serial == serial)
            return &line;
    }
    return nullptr;
}

// Adding a product that is already on the form counts one more of it, so "2" becomes "3" and no
// second line appears. False tells the caller to place a line.
bool PurchaseNewProvider::raiseQuantityOf(const QString &productId)
{
    for (PurchaseFormLine &line : _lines) {
        if (line.productId == productId) {
            line.quantityText = typedText(toQuantity(parseDecimal(line.quantityText) + 1));
            Q_EMIT changed();
            return true;
        }
    }
    return false;
}

void PurchaseNewProvider::placeNewLine(const Product &product, const QString &quantityText,
                                       bool atEnd)
{
    PurchaseFormLine line = newLine();
    line.quantityText = quantityText;
    // A lone line without a product is the form's placeholder and gives way to the new one, along
    // with anything typed in it.
    if (_lines.size() == 1 && _lines.first().productId.isEmpty())
        _lines.clear();
    _lines.insert(atEnd ? _lines.size() : 0, line);
    // The line must be in the list first, because pickProduct() looks it up by serial. It does not
    // refuse the product: both callers have just found that no line holds it.
    pickProduct(line.serial, product);
}

// A new line goes to the top with the given quantity, while applyLinked() puts its line at the end
// with the quantity left blank.
void PurchaseNewProvider::applyProduct(const Product &product, const QString &quantityText)
{
    if (!raiseQuantityOf(product.id))
        placeNewLine(product, quantityText, false);
}

void PurchaseNewProvider::applyLinked(const Product &product)
{
    if (!raiseQuantityOf(product.id))
        placeNewLine(product, QString(), true);
}

QCoro::Task<QList<Product>> PurchaseNewProvider::supplierProducts(ProductLookup lookup)
{
    const std::optional<Supplier> supplier = matchedSupplier();
    if (!supplier)
        co_return QList<Product>();
    // Only the last supplier's products are remembered; asking for another supplier replaces them.
    if (_featuredSupplierId == supplier->id) {
        QList<Product> remembered = _featuredProducts;
        co_return remembered;
    }
    QPointer self(this);
    const QString supplierId = supplier->id;
    try {
        QList<SupplierProduct> bought = co_await _api.getSupplierProducts(supplierId);
        // The products bought most often come first, and among equals the one bought last: 5 times
        // beats 3 times, whatever the dates.
        std::stable_sort(bought.begin(), bought.end(),
                         [](const SupplierProduct &a, const SupplierProduct &b) {
                             if (a.timesBought != b.timesBought)
                                 return a.timesBought > b.timesBought;
                             return a.lastPurchasedAt > b.lastPurchasedAt;
                         });
        // All at once: each lookup runs until it waits.
        std::vector<QCoro::Task<std::optional<Product>>> lookups;
        for (const SupplierProduct &each : std::as_const(bought))
            lookups.push_back(lookup(each.productId));
        QList<Product> found;
        // Waiting in list order keeps the ranking, whichever lookup finishes first. Products the
        // lookup does not find are left out.
        for (QCoro::Task<std::optional<Product>> &pending : lookups) {
            std::optional<Product> product = co_await pending;
            if (product)
                found.append(std::move(*product));
        }
        if (!self)
            co_return found;
        _featuredSupplierId = supplierId;
        _featuredProducts = found;
        co_return found;
    } catch (...) {
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("purchases: supplier items"));
        // Nothing is remembered after a failure, so the next call asks again. One failing lookup
        // is enough to give up the whole list.
        co_return QList<Product>();
    }
}

// Keeps each product on one line at most: false when another line has it, or when the serial is
// unknown. The quantity typed on the line is kept, while its price texts are replaced.
bool PurchaseNewProvider::pickProduct(int serial, const Product &product)
{
    if (takenProductIds(serial).contains(product.id))
        return false;
    PurchaseFormLine *line = lineOf(serial);
    if (!line)
        return false;
    // The catalogue's own figures: the line shows and compares against what the product is.
    line->productId = product.id;
    line->productName = product.name;
    line->currentCostPrice = product.costPrice;
    line->currentSellingPrice = product.sellingPrice;
    line->currentStock = product.stock;
    // Texts and current prices start out equal, so costDiffers() and sellingDiffers() stay false
    // until the user edits a price.
    line->unitCostText = typedText(product.costPrice);
    line->sellingPriceText = typedText(product.sellingPrice);
    line->updateStock = true;
    Q_EMIT changed();
    return true;
}

void PurchaseNewProvider::addEmptyLine()
{
    _lines.append(newLine());
    Q_EMIT changed();
}

void PurchaseNewProvider::removeLine(int serial)
{
    // The form keeps at least one line, so the last one cannot be removed.
    if (_lines.size() <= 1)
        return;
    _lines.removeIf([serial](const PurchaseFormLine &line) { return line.serial == serial; });
    Q_EMIT changed();
}

void PurchaseNewProvider::setQuantityText(int serial, const QString &text)
{
    if (PurchaseFormLine *line = lineOf(serial)) {
        line->quantityText = text;
        Q_EMIT changed();
    }
}

void PurchaseNewProvider::setUnitCostText(int serial, const QString &text)
{
    if (PurchaseFormLine *line = lineOf(serial)) {
        line->unitCostText = text;
        Q_EMIT changed();
    }
}

void PurchaseNewProvider::setSellingPriceText(int serial, const QString &text)
{
    if (PurchaseFormLine *line = lineOf(serial)) {
        line->sellingPriceText = text;
        Q_EMIT changed();
    }
}

void PurchaseNewProvider::setUpdateStock(int serial, bool update)
{
    if (PurchaseFormLine *line = lineOf(serial)) {
        line->updateStock = update;
        Q_EMIT changed();
    }
}

void PurchaseNewProvider::resetLines()
{
    _lines = {newLine()};
    _suppliers.clear();
    // Goes back to false together with the cleared list; otherwise every vendor would look new
    // until the fetch below answers.
    _suppliersLoaded = false;
    _vendorNames.clear();
    Q_EMIT changed();
    fetchVendors();
}

// Gives either the body to send or the translation key of the first problem found, which save()
// translates.
std::variant<JsonObject, QString> PurchaseNewProvider::buildBody() const
{
    JsonArray items;
    bool costChanged = false;
    double total = 0;
    for (const PurchaseFormLine &line : _lines) {
        // Lines without a product are skipped, not refused, even if figures were typed in them; if
        // no other line remains, the check after the loop reports it.
        if (line.productId.isEmpty() || line.productName.isEmpty())
            continue;
        const std::optional<double> quantity = parsed(line.quantityText);
        const std::optional<double> unitCost = parsed(line.unitCostText);
        // The quantity is judged as it will be sent, so one that toQuantity() brings down to 0 is
        // refused too. A unit cost of 0 passes.
        if (!quantity || toQuantity(*quantity) <= 0 || !unitCost || *unitCost < 0)
            return QStringLiteral("purchases.quantityRequired");
        JsonObject item;
        item.insert(QStringLiteral("productId"), line.productId);
        item.insert(QStringLiteral("productName"), line.productName);
        item.insert(QStringLiteral("quantity"), toQuantity(*quantity));
        item.insert(QStringLiteral("unitCost"), toMoney(*unitCost));
        if (const std::optional<double> selling = parsed(line.sellingPriceText))
            item.insert(QStringLiteral("sellingPrice"), toMoney(*selling));
        item.insert(QStringLiteral("updateStock"), line.updateStock);
        items.append(item);
        total += line.lineTotal();
        // Judged on the cost as typed: one left as it was is no change, whatever its decimals.
        costChanged = costChanged || std::abs(*unitCost - line.currentCostPrice) > 0.001;
    }
    if (items.isEmpty())
        return QStringLiteral("purchases.itemsRequired");
    total = toMoney(total);
    // The typed paid amount matters for PARTIAL alone. UNPAID sends 0, and any other status sends
    // the whole total. With a total of 100, a typed 99.999 becomes 100.00 and is refused as a
    // part.
    double paid = total;
    if (_paymentStatus == u"UNPAID") {
        paid = 0;
    } else if (_paymentStatus == u"PARTIAL") {
        const std::optional<double> typed = parsed(_paidAmount);
        paid = typed ? toMoney(*typed) : 0;
        // Judged on what is sent: a part that rounds to nothing or to the whole is no part.
        if (!typed || paid <= 0 || paid >= total)
            return QStringLiteral("purchases.partialAmountInvalid");
    }
    QString date = _purchaseDate;
    // Today is sent with the time of day, any other day as the plain date. It is compared at the
    // moment of sending, so a form left open past midnight sends its date without a time.
    if (date == todayText())
        date = isoUtcString(localNow(_clock, _timeZone));
    JsonObject body;
    const QString vendor = _vendorName.trimmed();
    if (!vendor.isEmpty())
        body.insert(QStringLiteral("vendorName"), vendor);
    // The phone goes along only for a vendor known to be missing from the loaded suppliers; for a
    // matched one it is left out.
    if (isNewSupplier() && !_vendorPhone.trimmed().isEmpty())
        body.insert(QStringLiteral("vendorPhone"), _vendorPhone.trimmed());
    if (!_invoice.trimmed().isEmpty())
        body.insert(QStringLiteral("invoiceNumber"), _invoice.trimmed());
    body.insert(QStringLiteral("purchaseDate"), date);
    body.insert(QStringLiteral("paymentMethod"),
                _paymentStatus == u"UNPAID" ? QStringLiteral("CREDIT") : _paymentMethod);
    body.insert(QStringLiteral("paymentStatus"), _paymentStatus);
    body.insert(QStringLiteral("paidAmount"), paid);
    if (!_notes.trimmed().isEmpty())
        body.insert(QStringLiteral("notes"), _notes.trimmed());
    body.insert(QStringLiteral("totalAmount"), total);
    body.insert(QStringLiteral("updateCostPrice"), costChanged);
    body.insert(QStringLiteral("items"), items);
    return body;
}

QCoro::Task<std::optional<QString>> PurchaseNewProvider::save()
{
    QPointer self(this);
    const std::variant<JsonObject, QString> built = buildBody();
    // Returns before the saving state is set, so a form with a problem emits nothing and sends
    // nothing.
    if (const QString *problem = std::get_if<QString>(&built))
        co_return _translator.tr(*problem);
    JsonObject body = std::get<JsonObject>(built);
    const double total = body.value(QStringLiteral("totalAmount")).toDouble();
    _saving = true;
    _queued = false;
    Q_EMIT changed();
    try {
        if (_submitter && _storeId) {
            const QString storeId = *_storeId;
            const WriteSubmitResult result =
                co_await _submitter->submitPurchase(body, storeId, total);
            // The form has gone: its members may not be touched, and nobody is left to show a text
            // to.
            if (!self)
                co_return std::nullopt;
            _queued = result.queued;
        } else {
            // A form changed since its last send is another purchase, not a resend of that one.
            JsonObject form = body;
            // The body's date may carry the time of day, which differs at each attempt. The form
            // is therefore compared with its plain date, or a mere retry would look like another
            // purchase.
            form.insert(QStringLiteral("purchaseDate"), _purchaseDate);
            // After a failure the same form goes out again under the same id, so both attempts
            // name one purchase. Changing a quantity from 2 to 3 in between draws a new id.
            if (_sentForm && *_sentForm != form)
                _offlineSyncId = SaleSubmitter::newUuidV4();
            _sentForm = std::move(form);
            body.insert(QStringLiteral("offlineSyncId"), _offlineSyncId);
            co_await _api.createPurchase(body);
            if (!self)
                co_return std::nullopt;
            // This purchase is done, so the next send must not carry its id, even if the form is
            // identical.
            _offlineSyncId = SaleSubmitter::newUuidV4();
            _sentForm.reset();
        }
        _saving = false;
        Q_EMIT changed();
        co_return std::nullopt;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: create"));
        // The failure is reported even when the form has gone, but the state and the message need
        // the form.
        if (!self)
            co_return std::nullopt;
        _saving = false;
        Q_EMIT changed();
        co_return writeErrorMessage(_translator, failure,
                                    _translator.tr(QStringLiteral("purchases.createError")));
    }
}

} // namespace corvanta
