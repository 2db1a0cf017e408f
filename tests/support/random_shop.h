/*
 * Generates products, then queries aimed at those same products, so that a catalogue search meets
 * awkward input. Values are drawn through pick from one generator seeded in the constructor, so a
 * seed and the same sequence of calls repeat the same data on one standard library. Adding,
 * removing or reordering a draw shifts the later values. Call products first and pass its list to
 * query.
 */
#pragma once

#include "core/offline/catalog_query.h"
#include "domain/product.h"

#include <QList>
#include <QString>

#include <random>

namespace corvanta::test {

// Random catalogues that are hard on an index: few letters (many shared pieces), mixed case,
// letters outside ASCII, repeated names and ids, products without or with an empty barcode.
class RandomShop
{
public:
    explicit RandomShop(unsigned seed)
        : _random(seed)
    {}

    QString text(int minLength, int maxLength)
    {
        // Each QChar is drawn on its own, so the Bengali vowel sign can land without its
        // consonant.
        static const QString letters = QStringLiteral("abAB c-1éÉকি");
        QString text;
        for (int i = pick(minLength, maxLength); i > 0; --i)
            text.append(letters.at(pick(0, int(letters.size()) - 1)));
        return text;
    }

    QList<Product> products(int count)
    {
        QList<Product> products;
        for (int i = 0; i < count; ++i) {
            Product product;
            // Three products draw from four ids, p0 to p3, so repeats are possible but not
            // certain.
            product.id = QStringLiteral("p") + QString::number(pick(0, count));
            product.name = text(0, 8);
            product.sku = text(0, 4);
            // Of four equal outcomes, 0 leaves the barcode unset, 1 stores an empty one, and 2 and
            // 3 store one to six characters.
            if (const int kind = pick(0, 3); kind > 0)
                product.barcode = kind == 1 ? QString() : text(1, 6);
            if (pick(0, 1))
                product.category = text(1, 5);
            product.stock = pick(-2, 6);
            product.lowStockThreshold = pick(0, 4);
            product.isLooseGood = pick(0, 1);
            if (pick(0, 2) == 0)
                product.promoPrice = 1.5;
            products.append(product);
        }
        return products;
    }

    // Often a piece of a stored field, in either case, sometimes with blanks around it.
    QString searchText(const QList<Product> &products)
    {
        QString text;
        if (pick(0, 3) == 0 || products.isEmpty()) {
            text = this->text(0, 4);
        } else {
            const Product &product = products.at(pick(0, int(products.size()) - 1));
            const QString field = pick(0, 1) ? product.name : product.barcode.value_or(product.sku);
            // The start may equal the length, where mid gives an empty search.
            const int from = pick(0, int(field.size()));
            text = field.mid(from, pick(0, 5));
            if (pick(0, 1))
                text = text.toUpper();
        }
        return pick(0, 4) == 0 ? QStringLiteral(" ") + text + QStringLiteral("\t") : text;
    }

    CatalogQuery query(const QList<Product> &products)
    {
        CatalogQuery query;
        query.search = searchText(products);
        query.stockStatus = StockStatusFilter(pick(0, 3));
        query.isLooseGood = pick(0, 3) == 0;
        query.hasPromo = pick(0, 3) == 0;
        query.page = pick(-1, 4);
        query.limit = pick(1, 7);
        return query;
    }

    // Both ends are included; low must not exceed high.
    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(_random); }

private:
    std::mt19937 _random;
};

} // namespace corvanta::test
