#pragma once

#include "domain/barcode_records.h"
#include "domain/product.h"

#include <QList>
#include <QString>

#include <optional>

// Queries over a list of products: the rules that the offline catalogue answers by. CatalogPool
// gives the same answers from its indexes.
namespace corvanta {

enum class StockStatusFilter { all, low, out, alerts };

// The filter's name, as the "stockStatus" query value.
QString stockStatusName(StockStatusFilter filter);

struct CatalogMeta
{
    // Matching the search, loose-goods and promotion filters, before the stock filter.
    qint64 totalCount = 0;
    // Of those, stock above 0 and at or below the low-stock threshold.
    qint64 lowStockCount = 0;
    // Of those, stock 0 or below: a negative stock is out of stock, never missing from both.
    qint64 outOfStockCount = 0;

    void count(const Product &product);
};

struct CatalogPage
{
    QList<Product> items;
    // Matching products after every filter.
    qint64 total = 0;
    // At least 1.
    qint64 totalPages = 1;
    CatalogMeta meta;
};

// One query of the catalogue. Callers name what they set: {.search = text, .limit = 6}.
struct CatalogQuery
{
    QString search{};
    StockStatusFilter stockStatus = StockStatusFilter::all;
    // Only loose goods.
    bool isLooseGood = false;
    // Only products with a promotion price.
    bool hasPromo = false;
    int page = 1;
    int limit = 50;
};

// The search text as it is matched: trimmed and lower-case.
QString searchKey(const QString &search);

// The fields of a product that texts are searched in, in lower case.
struct SearchFields
{
    QString name;
    QString sku;
    std::optional<QString> barcode;
    std::optional<QString> category;
    std::optional<QString> brand;

    static SearchFields of(const Product &product);
    // The name, SKU or barcode contains the text.
    bool matchesSearch(QStringView lowerText) const;
    // So does the category or brand.
    bool matchesSuggestion(QStringView lowerText) const;
};

// Whether the lower-cased name, SKU or barcode contains `lowerText`.
bool matchesSearch(const Product &product, const QString &lowerText);

// The loose-goods and promotion filters.
bool passesFlagFilters(const Product &product, const CatalogQuery &query);
bool passesStockFilter(const Product &product, StockStatusFilter filter);

// Names in code-unit order (case-sensitive), then ids.
bool byNameThenId(const Product &a, const Product &b);

// Which part of a sorted list a page shows. The page number is clamped to 1..totalPages.
struct PageWindow
{
    PageWindow(qint64 total, int limit, int page);

    qint64 totalPages = 1;
    qint64 offset = 0;
    qint64 count = 0;
};

CatalogPage queryCatalog(const QList<Product> &pool, const CatalogQuery &query);

// The first product whose lower-cased barcode equals the lower-cased code; nothing for an empty
// code. The code is compared as printed, blanks included: a scanner's burst is trimmed where it is
// read.
std::optional<Product> findByBarcode(const QList<Product> &pool, const QString &code);

// Products to link an unknown scanned code to: the least stocked first, and among the first 100
// of those the ones whose barcode shares the code's first four characters at the front.
QList<SmartSuggestion> rankSmartSuggestions(const QList<Product> &pool, const QString &code);
// Products matching the text by name, SKU, barcode, category or brand; the first 100 by name.
QList<SmartSuggestion> searchSmartSuggestions(const QList<Product> &pool, const QString &text);

// The rank's buckets: out of stock (0 and below), low, the rest.
int stockBucket(const Product &product);
// The last steps of rankSmartSuggestions over the first 100 by bucket, then name and id: the
// products whose barcode starts with the code's first four characters (when it has three or more)
// move to the front.
QList<SmartSuggestion> finishRanking(QList<const Product *> ranked, const QString &code);
SmartSuggestion toSuggestion(const Product &product);
QList<SmartSuggestion> toSuggestions(const QList<const Product *> &products);

inline constexpr int kSearchResults = 6;
inline constexpr int kMaxSuggestions = 100;

} // namespace corvanta
