/*
 * Answers catalogue questions by scanning a plain list of products: filtered pages with their
 * counts, barcode look-ups and suggestions. Search text goes through searchKey once, and is then
 * compared with lower-cased copies of each product's fields. Filters run first, then the sort,
 * then the cut to a page or to the suggestion limit, so a cut always falls on ordered data.
 * Nothing is kept between calls. Suggestions are ranked as pointers into the caller's list, which
 * must therefore stay unchanged until the call returns.
 */
#include "core/offline/catalog_query.h"

#include <algorithm>

namespace corvanta {

namespace {

std::optional<QString> lowered(const std::optional<QString> &text)
{
    return text ? std::optional(text->toLower()) : std::nullopt;
}

// A missing field never matches, not even an empty text, whereas a present field contains the
// empty text.
bool holds(const std::optional<QString> &field, QStringView lowerText)
{
    return field && QStringView(*field).contains(lowerText);
}

bool byBucketThenName(const Product &a, const Product &b)
{
    const int bucketA = stockBucket(a);
    const int bucketB = stockBucket(b);
    return bucketA != bucketB ? bucketA < bucketB : byNameThenId(a, b);
}

} // namespace

QString stockStatusName(StockStatusFilter filter)
{
    switch (filter) {
    case StockStatusFilter::all:
        return QStringLiteral("all");
    case StockStatusFilter::low:
        return QStringLiteral("low");
    case StockStatusFilter::out:
        return QStringLiteral("out");
    case StockStatusFilter::alerts:
        return QStringLiteral("alerts");
    }
    return {};
}

// With a threshold of 5, stock 5 counts as low, 0 and -2 as out, and 6 only in the total. The
// bounds must stay equal to those in passesStockFilter, or the counts would disagree with the
// filtered lists.
void CatalogMeta::count(const Product &product)
{
    ++totalCount;
    if (product.stock > 0 && product.stock <= double(product.lowStockThreshold))
        ++lowStockCount;
    if (product.stock <= 0)
        ++outOfStockCount;
}

QString searchKey(const QString &search)
{
    return search.trimmed().toLower();
}

SearchFields SearchFields::of(const Product &product)
{
    return {product.name.toLower(), product.sku.toLower(), lowered(product.barcode),
            lowered(product.category), lowered(product.brand)};
}

// The caller must pass text already in lower case, since the comparison itself is case-sensitive.
bool SearchFields::matchesSearch(QStringView lowerText) const
{
    return QStringView(name).contains(lowerText) || QStringView(sku).contains(lowerText) ||
           holds(barcode, lowerText);
}

bool SearchFields::matchesSuggestion(QStringView lowerText) const
{
    return matchesSearch(lowerText) || holds(category, lowerText) || holds(brand, lowerText);
}

bool matchesSearch(const Product &product, const QString &lowerText)
{
    return SearchFields::of(product).matchesSearch(lowerText);
}

bool passesFlagFilters(const Product &product, const CatalogQuery &query)
{
    return (!query.isLooseGood || product.isLooseGood) && (!query.hasPromo || product.promoPrice);
}

bool passesStockFilter(const Product &product, StockStatusFilter filter)
{
    const double threshold = double(product.lowStockThreshold);
    switch (filter) {
    case StockStatusFilter::all:
        return true;
    case StockStatusFilter::low:
        return product.stock > 0 && product.stock <= threshold;
    case StockStatusFilter::out:
        return product.stock <= 0;
    case StockStatusFilter::alerts:
        return product.stock <= threshold;
    }
    // Reached only by a value outside the enumerators, which then filters nothing.
    return true;
}

bool byNameThenId(const Product &a, const Product &b)
{
    if (const int names = QString::compare(a.name, b.name, Qt::CaseSensitive); names != 0)
        return names < 0;
    // The id settles equal names, so such products keep the same order from one page request to
    // the next.
    return QString::compare(a.id, b.id, Qt::CaseSensitive) < 0;
}

PageWindow::PageWindow(qint64 total, int limit, int page)
{
    // A limit below 1 would divide by zero; it shows one product per page instead.
    const qint64 size = std::max(limit, 1);
    // Rounds up: 101 products at 50 a page give (101 + 49) / 50 = 3 pages. Page 9 is then clamped
    // to 3, with offset 100 and count 1. An empty total still gives one page, which keeps the
    // clamp's upper bound from falling below its lower one.
    totalPages = total == 0 ? 1 : (total + size - 1) / size;
    const qint64 number = std::clamp<qint64>(page, 1, totalPages);
    offset = size * (number - 1);
    count = std::clamp<qint64>(total - offset, 0, size);
}

CatalogPage queryCatalog(const QList<Product> &pool, const CatalogQuery &query)
{
    const QString text = searchKey(query.search);
    CatalogPage page;
    QList<Product> left;
    for (const Product &product : pool) {
        if ((!text.isEmpty() && !matchesSearch(product, text)) ||
            !passesFlagFilters(product, query))
            continue;
        // Must stay between the two filters: counted after the stock filter, the low and out
        // counts would change with the status chosen.
        page.meta.count(product);
        if (passesStockFilter(product, query.stockStatus))
            left.append(product);
    }
    std::stable_sort(left.begin(), left.end(), byNameThenId);
    const PageWindow window(left.size(), query.limit, query.page);
    page.items = left.mid(window.offset, window.count);
    page.total = left.size();
    page.totalPages = window.totalPages;
    return page;
}

std::optional<Product> findByBarcode(const QList<Product> &pool, const QString &code)
{
    const QString wanted = code.toLower();
    // Without this check an empty code would match a product whose barcode is present but empty.
    if (wanted.isEmpty())
        return std::nullopt;
    for (const Product &product : pool) {
        if (product.barcode && product.barcode->toLower() == wanted)
            return product;
    }
    return std::nullopt;
}

int stockBucket(const Product &product)
{
    // Tested before the threshold, so that stock 0 with a threshold of 0 lands in bucket 0 and not
    // in 1.
    if (product.stock <= 0)
        return 0;
    return product.stock <= double(product.lowStockThreshold) ? 1 : 2;
}

QList<SmartSuggestion> finishRanking(QList<const Product *> ranked, const QString &code)
{
    const QString prefix = code.left(4);
    if (prefix.size() >= 3) {
        // The partition is stable, so both groups keep their order by bucket and name. The prefix
        // is compared case-sensitively, unlike in findByBarcode.
        std::stable_partition(ranked.begin(), ranked.end(), [&prefix](const Product *product) {
            return product->barcode && product->barcode->startsWith(prefix);
        });
    }
    return toSuggestions(ranked);
}

SmartSuggestion toSuggestion(const Product &product)
{
    SmartSuggestion suggestion;
    suggestion.id = product.id;
    suggestion.name = product.name;
    suggestion.barcode = product.barcode;
    suggestion.sellingPrice = product.sellingPrice;
    suggestion.stock = product.stock;
    suggestion.lowStockThreshold = double(product.lowStockThreshold);
    suggestion.category = product.category;
    suggestion.brand = product.brand;
    return suggestion;
}

QList<SmartSuggestion> toSuggestions(const QList<const Product *> &products)
{
    QList<SmartSuggestion> suggestions;
    suggestions.reserve(products.size());
    for (const Product *product : products)
        suggestions.append(toSuggestion(*product));
    return suggestions;
}

QList<SmartSuggestion> rankSmartSuggestions(const QList<Product> &pool, const QString &code)
{
    QList<const Product *> ranked;
    for (const Product &product : pool)
        ranked.append(&product);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Product *a, const Product *b) { return byBucketThenName(*a, *b); });
    // The minimum keeps a short list from growing: resizing 3 pointers to 100 would add 97 null
    // ones, which toSuggestions would dereference. The cut comes before finishRanking, so a
    // product in place 101 is not raised by its barcode.
    ranked.resize(std::min<qsizetype>(ranked.size(), kMaxSuggestions));
    return finishRanking(std::move(ranked), code);
}

QList<SmartSuggestion> searchSmartSuggestions(const QList<Product> &pool, const QString &text)
{
    const QString lowerText = searchKey(text);
    QList<const Product *> matching;
    for (const Product &product : pool) {
        // A blank text becomes empty and matches every product by its name, so the answer is then
        // the start of the whole list by name.
        if (SearchFields::of(product).matchesSuggestion(lowerText))
            matching.append(&product);
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const Product *a, const Product *b) { return byNameThenId(*a, *b); });
    matching.resize(std::min<qsizetype>(matching.size(), kMaxSuggestions));
    return toSuggestions(matching);
}

} // namespace corvanta
