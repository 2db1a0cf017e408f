#pragma once

#include "domain/json.h"
#include "domain/product.h"
#include "domain/supplier.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <variant>

namespace corvanta {

class AppDatabase;
class Clock;
class SaleSubmitter;
class Translator;

// One line of a new purchase, as typed.
struct PurchaseFormLine
{
    int serial = 0;
    QString productId;
    QString productName;
    // The product's figures when it was put on the line.
    double currentCostPrice = 0;
    double currentSellingPrice = 0;
    double currentStock = 0;
    bool updateStock = true;
    QString quantityText;
    QString unitCostText;
    QString sellingPriceText;

    // The quantity to three decimals times the unit cost, to the cent.
    double lineTotal() const;
    // The typed unit cost, or selling price, is not what the product has now.
    bool costDiffers() const;
    bool sellingDiffers() const;
};

// The new-purchase form: its lines, vendor, invoice, date, payment and notes, the vendor names
// and suppliers of the store, the duplicate-invoice check, and saving through the outbox or
// directly.
class PurchaseNewProvider : public QObject
{
    Q_OBJECT

public:
    // Takes back the form parked by `stashDraft` when the same user opens it in the same store;
    // a parked form of another user or store is dropped. `database` (may be null) keeps the
    // store's vendor names for a form opened offline.
    PurchaseNewProvider(ApiClient &client, const Translator &translator, const Clock &clock,
                        QString timeZone, SaleSubmitter *submitter, std::optional<QString> storeId,
                        QString userId, AppDatabase *database = nullptr, QObject *parent = nullptr);

    // The list cache entry of the vendor names of a store.
    static constexpr const char *kVendorCacheKey = "purchase_vendors";

    const QList<PurchaseFormLine> &lines() const { return _lines; }
    const QString &vendorName() const { return _vendorName; }
    const QString &vendorPhone() const { return _vendorPhone; }
    const QString &invoiceNumber() const { return _invoice; }
    const QString &purchaseDate() const { return _purchaseDate; }
    const QString &paymentStatus() const { return _paymentStatus; }
    const QString &paymentMethod() const { return _paymentMethod; }
    const QString &paidAmountText() const { return _paidAmount; }
    const QString &notes() const { return _notes; }
    const QStringList &vendorNames() const { return _vendorNames; }
    const QList<Supplier> &suppliers() const { return _suppliers; }
    bool saving() const { return _saving; }
    bool queued() const { return _queued; }
    // What the form pays for, to the cent: the sum of the line totals.
    double grandTotal() const;
    std::optional<Supplier> matchedSupplier() const;
    bool isNewSupplier() const;
    // The earlier purchase with the typed invoice number, for the vendor and number shown now.
    std::optional<DuplicateInvoice> duplicate() const;
    bool isDirty() const;
    // The ids of the products on the form, but for the line given.
    QStringList takenProductIds(int exceptSerial = 0) const;
    // The matched supplier's products, most often and then most lately bought first, as the
    // lookup finds them; asked once per supplier. Empty without a match or on a failure.
    using ProductLookup = std::function<QCoro::Task<std::optional<Product>>(QString id)>;
    QCoro::Task<QList<Product>> supplierProducts(ProductLookup lookup);

    QCoro::Task<> fetchVendors();
    void setVendorName(const QString &name);
    void setVendorPhone(const QString &phone);
    void setInvoiceNumber(const QString &invoice);
    void setPurchaseDate(const QString &date);
    void setPaymentStatus(const QString &status);
    void setPaymentMethod(const QString &method);
    void setPaidAmountText(const QString &text);
    void setNotes(const QString &notes);

    // A product scanned, chosen or named in the link: one more of it, or a new line with its
    // real cost, price and stock.
    void applyProduct(const Product &product, const QString &quantityText = {});
    // A product the user just linked a scanned code to: one more of it, or a new last line.
    void applyLinked(const Product &product);
    // False when another line already holds the product.
    bool pickProduct(int serial, const Product &product);
    void addEmptyLine();
    void removeLine(int serial);
    void setQuantityText(int serial, const QString &text);
    void setUnitCostText(int serial, const QString &text);
    void setSellingPriceText(int serial, const QString &text);
    void setUpdateStock(int serial, bool update);
    // A store switch: the lines name the old store's products.
    void resetLines();

    // Parks the form, as typed, for the next new-purchase form of this run (the user leaves to
    // create a missing product and comes back). Replaces what was parked before.
    void stashDraft() const;
    static bool hasDraft();

    // The body to send, or the translation key of what is wrong.
    std::variant<JsonObject, QString> buildBody() const;
    // None on success, else the text to show.
    QCoro::Task<std::optional<QString>> save();

Q_SIGNALS:
    void changed();

private:
    PurchaseFormLine *lineOf(int serial);
    bool raiseQuantityOf(const QString &productId);
    void placeNewLine(const Product &product, const QString &quantityText, bool atEnd);
    QCoro::Task<> loadCachedVendors();
    PurchaseFormLine newLine() const;
    QString todayText() const;
    QString supplierFieldsKey() const;
    QString draftOwner() const;
    void restoreDraft();
    void supplierFieldsChanged();
    QCoro::Task<> checkDuplicate(QString key, QString invoice, QString vendor);

    PurchasesApiService _api;
    const Translator &_translator;
    const Clock &_clock;
    QString _timeZone;
    SaleSubmitter *_submitter;
    std::optional<QString> _storeId;
    QString _userId;
    AppDatabase *_database;
    QList<PurchaseFormLine> _lines;
    QString _vendorName;
    QString _vendorPhone;
    QString _invoice;
    QString _purchaseDate;
    QString _paymentStatus = QStringLiteral("PAID");
    QString _paymentMethod = QStringLiteral("CASH");
    QString _paidAmount;
    QString _notes;
    QStringList _vendorNames;
    QList<Supplier> _suppliers;
    bool _suppliersLoaded = false;
    bool _saving = false;
    bool _queued = false;
    std::optional<DuplicateInvoice> _duplicate;
    QString _duplicateKey;
    QString _lastSupplierFields;
    QTimer _duplicateTimer;
    std::optional<QString> _featuredSupplierId;
    QList<Product> _featuredProducts;
    // One purchase, however often it is sent: the backend applies it once.
    QString _offlineSyncId;
    // The form as last sent under that sync id (its date as chosen), until it is answered.
    std::optional<JsonObject> _sentForm;
};

} // namespace corvanta
