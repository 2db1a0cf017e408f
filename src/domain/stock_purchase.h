#pragma once

#include "domain/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// The header of a stock purchase. Its dates stay the backend's texts.
struct StockPurchase
{
    QString id;
    QString storeId;
    QString userId;
    std::optional<QString> userName;
    std::optional<QString> vendorName;
    std::optional<QString> supplierId;
    std::optional<QString> invoiceNumber;
    QString purchaseDate;
    double totalAmount = 0;
    QString paymentMethod;
    QString paymentStatus;
    double paidAmount = 0;
    std::optional<QString> notes;
    QString createdAt;
    QString updatedAt;

    // What is still owed, to the cent as written; negative when overpaid.
    double outstanding() const;

    static StockPurchase fromJson(const JsonObject &json);
};

// One line of a purchase.
struct StockPurchaseItem
{
    QString id;
    QString productName;
    double quantity = 0;
    double unitCost = 0;
    double total = 0;
    double paidAmount = 0;

    // What is still owed on the line, to the cent as written; never below 0.
    double due() const;
    bool isSettled() const;

    static StockPurchaseItem fromJson(const JsonObject &json);
};

// The part of a payment booked to one purchase line.
struct StockPurchasePaymentAllocation
{
    QString productName;
    double amount = 0;

    static StockPurchasePaymentAllocation fromJson(const JsonObject &json);
};

// One payment made on a purchase.
struct StockPurchasePayment
{
    QString id;
    std::optional<QString> userName;
    double amount = 0;
    QString paymentMethod;
    std::optional<QString> notes;
    // The backend's texts; a payment without its own date was made when it was recorded.
    QString paidAt;
    QString createdAt;
    QList<StockPurchasePaymentAllocation> allocations;

    static StockPurchasePayment fromJson(const JsonObject &json);
};

// A purchase with its lines and payments.
struct StockPurchaseDetail : StockPurchase
{
    QList<StockPurchaseItem> items;
    QList<StockPurchasePayment> payments;

    // Money paid on the purchase that no line carries, to the cent as written; never below 0.
    double unallocated() const;

    static StockPurchaseDetail fromJson(const JsonObject &json);
};

// Purchase totals of a period.
struct StockPurchaseSummary
{
    double total = 0;
    double outstandingTotal = 0;
    qint64 count = 0;

    static StockPurchaseSummary fromJson(const JsonObject &json);
};

} // namespace corvanta
