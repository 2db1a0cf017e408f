#pragma once

#include "domain/json.h"
#include "domain/paginated.h"
#include "domain/stock_purchase.h"
#include "domain/supplier.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// An earlier purchase that already carries the invoice number being typed.
struct DuplicateInvoice
{
    QString id;
    std::optional<QString> invoiceNumber;
    // As the backend sent it: a date or a timestamp.
    QString purchaseDate;
    double totalAmount = 0;

    static DuplicateInvoice fromJson(const JsonObject &json);
};

struct BulkPayResult
{
    int paidCount = 0;
    double totalPaid = 0;
};

struct PurchaseQuery
{
    int page = 1;
    int limit = 20;
    std::optional<QString> from{};
    std::optional<QString> to{};
    std::optional<QString> paymentStatus{};
    std::optional<QString> search{};
    std::optional<QString> supplierId{};
    bool due = false;
};

// One part of a payment booked to a purchase line.
struct PaymentAllocation
{
    QString purchaseItemId;
    double amount = 0;
};

struct PaymentRequest
{
    double amount = 0;
    QString paymentMethod{};
    QString notes{};
    QList<PaymentAllocation> allocations{};
    QString offlineSyncId{};
};

// The backend's stock purchases and suppliers. It keeps nothing and catches nothing: transport
// and status failures throw ApiException, answers of the wrong shape MalformedResponseException.
// Every id placed in a path is encoded as one segment. Callers trim their texts.
class PurchasesApiService
{
public:
    explicit PurchasesApiService(ApiClient &client)
        : _client(&client)
    {}

    QCoro::Task<Paginated<StockPurchase>> getPurchases(PurchaseQuery query) const;
    // Each bound only when given.
    QCoro::Task<StockPurchaseSummary> getSummary(std::optional<QString> from,
                                                 std::optional<QString> to) const;
    QCoro::Task<StockPurchaseDetail> getPurchaseDetail(QString id) const;
    QCoro::Task<> createPurchase(JsonObject body) const;
    QCoro::Task<> updatePurchase(QString id, JsonObject body) const;
    QCoro::Task<> deletePurchase(QString id) const;
    QCoro::Task<> recordPayment(QString purchaseId, PaymentRequest payment) const;
    QCoro::Task<> deletePayment(QString purchaseId, QString paymentId) const;
    QCoro::Task<BulkPayResult> bulkPay(QString paymentMethod, QStringList purchaseIds) const;
    QCoro::Task<QStringList> getVendorNames() const;
    // Vendor names as the backend lists them: each element in its text form.
    static QStringList vendorNamesOf(const JsonArray &list);
    // None when the answer is not an object: no earlier purchase has the number.
    QCoro::Task<std::optional<DuplicateInvoice>> findDuplicateInvoice(QString invoiceNumber,
                                                                      QString vendorName) const;

    QCoro::Task<QList<Supplier>> getSuppliers() const;
    QCoro::Task<Supplier> getSupplier(QString id) const;
    // Phone and notes are left out when empty.
    QCoro::Task<Supplier> createSupplier(QString name, QString notes, QString phone) const;
    // An empty phone or notes is sent as null, which clears it.
    QCoro::Task<Supplier> updateSupplier(QString id, QString name, QString notes,
                                         QString phone) const;
    QCoro::Task<QList<SupplierProduct>> getSupplierProducts(QString supplierId) const;

    // The JSON body of a payment, in the order the backend documents.
    static JsonObject paymentBody(const PaymentRequest &payment);

private:
    ApiClient *_client;
};

} // namespace corvanta
