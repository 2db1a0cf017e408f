/*
 * Generates a product list from a random generator with a fixed seed and from the product's index.
 * The generator picks the words of the name, the brand and the category; identifiers, prices and
 * stock are computed from the index alone. Products are made in index order from one random
 * sequence, so a smaller catalogue equals the beginning of a larger one.
 */
#include "generated_catalog.h"

#include <random>

namespace corvanta::bench {

namespace {

// The length and order of these lists decide what each draw yields, so editing one changes the
// generated catalogue.
const QStringList kBrands = {
    "Amberleaf", "Fresh",    "Riverton", "Tallow",    "Acorn",  "Square",   "Ivel",  "Dunmore",
    "Orbis",     "Brackley", "Meadow",   "Rosefield", "Kestle", "Northway", "Unity", "Marlow",
    "Dovecot",   "Sable",    "Lumen",    "Keystone",  "Golden", "Royal",    "Star",  "Sun"};
const QStringList kKinds = {"Basmati", "Miniket", "Chinigura", "Red",     "Green",     "Black",
                            "Premium", "Classic", "Organic",   "Spicy",   "Sweet",     "Salted",
                            "Roasted", "Crispy",  "Fine",      "Mustard", "Soybean",   "Coconut",
                            "Lemon",   "Mango",   "Orange",    "Vanilla", "Chocolate", "Honey"};
const QStringList kGoods = {"Rice",    "Lentils",    "Oil",     "Tea",      "Coffee",    "Sugar",
                            "Salt",    "Flour",      "Noodles", "Biscuits", "Chips",     "Soap",
                            "Shampoo", "Toothpaste", "Milk",    "Butter",   "Ghee",      "Juice",
                            "Water",   "Soda",       "Spice",   "Chilli",   "Turmeric",  "Cumin",
                            "Onion",   "Potato",     "Garlic",  "Ginger",   "Eggs",      "Bread",
                            "Cake",    "Jam",        "Sauce",   "Vinegar",  "Detergent", "Tissue"};
const QStringList kSizes = {"100 g",  "250 g",  "500 g", "1 kg", "2 kg",  "5 kg",
                            "200 ml", "500 ml", "1 l",   "2 l",  "6 pcs", "12 pcs"};
const QStringList kCategories = {"Groceries", "Beverages", "Snacks", "Personal care",
                                 "Household", "Dairy",     "Spices", "Bakery"};

} // namespace

QList<Product> generatedProducts(int count)
{
    std::mt19937 random(20240305);
    const auto pick = [&random](const QStringList &words) {
        return words.at(std::uniform_int_distribution<int>(0, int(words.size()) - 1)(random));
    };
    QList<Product> products;
    products.reserve(count);
    for (int i = 0; i < count; ++i) {
        Product product;
        product.id = QStringLiteral("prod-%1").arg(i, 7, 10, QLatin1Char('0'));
        product.storeId = QStringLiteral("store-1");
        // Drawn before the name and kept, so that the name's first word and the brand field agree.
        const QString brand = pick(kBrands);
        product.name = brand + u' ' + pick(kKinds) + u' ' + pick(kGoods) + u' ' + pick(kSizes);
        product.sku = QStringLiteral("SKU-%1").arg(i, 7, 10, QLatin1Char('0'));
        // Widened before multiplying, since a million times 7919 overflows 32 bits. The factor
        // shares no divisor with the modulus, so codes repeat only after ten billion products;
        // product 2 gets 8900000015838.
        product.barcode = QStringLiteral("890%1").arg(qint64(i) * 7919 % 10'000'000'000, 10, 10,
                                                      QLatin1Char('0'));
        product.category = pick(kCategories);
        product.brand = brand;
        // Prices repeat every 500 products: cost runs from 10 to 134.75 and selling price from
        // 12.5 to 162.2, above the cost each time.
        product.costPrice = 10 + i % 500 * 0.25;
        product.sellingPrice = 12.5 + i % 500 * 0.3;
        // Runs from -3 to 93, so negative, empty, low and ample stock all occur in a large
        // catalogue.
        product.stock = i % 97 - 3;
        product.lowStockThreshold = 5;
        product.unit = QStringLiteral("pcs");
        product.isActive = true;
        products.append(product);
    }
    return products;
}

} // namespace corvanta::bench
