#include "core/offline/pool_blocks.h"
#include "core/offline/pool_order.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

using namespace corvanta;

namespace {

// Names that agree far into their text, end where others go on (some with zero characters), and
// hold characters whose UTF-16 units order apart from their code points.
QStringList namesOf(std::mt19937 &random, int count)
{
    const QStringList beginnings = {QString(), QStringLiteral("Amberleaf Basmati Rice "),
                                    QStringLiteral("Amberleaf Basmati"), QStringLiteral("Ambe"),
                                    QStringLiteral("Dal")};
    const QList<QString> letters = {QStringLiteral("a"),
                                    QStringLiteral("b"),
                                    QString(QChar(0)),
                                    QStringLiteral(" "),
                                    QString(QChar(0x00e9)),
                                    QString(QChar(0xfffd)),
                                    QString::fromUcs4(U"\U0001F600")};
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString name = beginnings.at(int(random() % beginnings.size()));
        const int tail = int(random() % 11);
        for (int letter = 0; letter < tail; ++letter)
            name += letters.at(int(random() % letters.size()));
        names.append(name);
    }
    return names;
}

// Small catalogues, and large ones that are sorted in parts on several threads, against the order
// of the names, then ids, as QString compares them, ties in stored order.
TEST(PoolOrder, OrdersByNameThenIdThenStoredPlace)
{
    for (const int count : {0, 1, 2, 7, 60, 3000, 40000}) {
        SCOPED_TRACE(count);
        std::mt19937 random(unsigned(count) + 11);
        const QStringList names = namesOf(random, count);
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids.append(QStringLiteral("p%1").arg(random() % 5));

        std::vector<PoolEntry> entries(static_cast<size_t>(count));
        std::vector<PoolOrderItem> items;
        items.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            Product product;
            product.name = names.at(i);
            product.id = ids.at(i);
            PoolEntry &entry = entries[size_t(i)];
            entry.item = std::make_shared<const PoolEntry::Item>(PoolEntry::Item::of(product));
            items.push_back({entry.product().name, &entry, i, 0});
        }
        sortIntoPoolOrder(items);

        std::vector<qsizetype> expected(size_t(count), 0);
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
            if (const int byName = QString::compare(names.at(a), names.at(b)); byName != 0)
                return byName < 0;
            return QString::compare(ids.at(a), ids.at(b)) < 0;
        });
        std::vector<qsizetype> sorted;
        sorted.reserve(items.size());
        for (const PoolOrderItem &item : items)
            sorted.push_back(item.storedPlace);
        ASSERT_EQ(sorted, expected);
    }
}

} // namespace
