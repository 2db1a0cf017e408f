#pragma once

#include "domain/json.h"
#include "domain/product.h"

#include <QString>

#include <optional>

namespace corvanta {

// The values of the product form, as created or edited.
struct ProductFormData
{
    QString name{};
    // Kept as stored: an edit sends back what it loaded.
    std::optional<QString> sku{};
    QString barcode{};
    QString category{};
    QString brand{};
    double costPrice = 0;
    double sellingPrice = 0;
    double stock = 0;
    qint64 lowStockThreshold = 1;
    QString unit = QStringLiteral("pcs");
    bool isCustomBarcode = false;
    bool isLooseGood = false;
    // None means the shop's default rate.
    std::optional<double> taxRate{};

    static ProductFormData of(const Product &product);
    // A copy of the product's values to start a new one from: no barcode, no SKU.
    static ProductFormData cloneOf(const Product &product);
    // The thirteen keys of a create. Prices as typed or loaded (a price per gram has more than
    // two decimals), stock as typed to three decimals in any unit, the barcode trimmed (a
    // scanner's code keeps its case).
    JsonObject toJson() const;
};

} // namespace corvanta
