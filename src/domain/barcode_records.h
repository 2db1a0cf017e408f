#pragma once

#include "domain/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// A product that the backend proposes when a scanned code is to be linked to the catalogue.
struct SmartSuggestion
{
    QString id;
    QString name;
    std::optional<QString> barcode;
    double sellingPrice = 0;
    double stock = 0;
    // Unlike a product's, a fraction.
    double lowStockThreshold = 0;
    std::optional<QString> category;
    std::optional<QString> brand;

    static SmartSuggestion fromJson(const JsonObject &json);
};

// One of a product's barcodes beside its main one.
struct ProductBarcode
{
    QString id;
    QString barcode;
    std::optional<QString> label;
    bool isPrimary = false;
    bool isGenerated = false;

    static ProductBarcode fromJson(const JsonObject &json);
};

// A row of the list of shop-made barcodes.
struct CustomBarcodeRow
{
    QString barcode;
    std::optional<QString> label;
    bool isPrimary = false;
    QString productName;
    double sellingPrice = 0;

    static CustomBarcodeRow fromJson(const JsonObject &json);
};

} // namespace corvanta
