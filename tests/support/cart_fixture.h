#pragma once

#include "core/platform/preferences.h"
#include "domain/json.h"
#include "features/pos/providers/cart_provider.h"

#include "support/await.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace corvanta::test {

// 2026-03-01 10:00 UTC.
inline const Instant kCartEpoch = instantFromUtcFields({2026, 3, 1, 10, 0, 0, 0});

inline CartProductInput productLine(const char *id, double price, double quantity = 1,
                                    double taxRate = 0)
{
    return {.productId = QString::fromUtf8(id),
            .productName = QStringLiteral("Product ") + QString::fromUtf8(id),
            .unitPrice = price,
            .costPrice = price / 2,
            .quantity = quantity,
            .stock = 50,
            .unit = QStringLiteral("pcs"),
            .taxRate = taxRate};
}

// A till's carts over real preferences in a temporary folder, with a clock that stands still.
class CartTest : public ::testing::Test
{
protected:
    CartTest() { preferences.setString(QStringLiteral("active_store_id"), QStringLiteral("s1")); }

    // A new provider, as after closing the sale screen or restarting the program.
    void reopen()
    {
        cart.reset();
        cart = std::make_unique<CartProvider>(preferences, clock);
    }

    std::optional<QString> draftText() const
    {
        return preferences.getString(QStringLiteral("pos_cart_draft"));
    }

    // Lets the draft write that is due run.
    static void settle() { waitOutTimersOf(CartProvider::kDraftDelay); }

    QTemporaryDir dir;
    Preferences preferences{dir.filePath(QStringLiteral("preferences.json"))};
    ManualClock clock{kCartEpoch};
    std::unique_ptr<CartProvider> cart = std::make_unique<CartProvider>(preferences, clock);
};

inline QStringList quantitiesOf(const QList<CartItem> &lines)
{
    QStringList quantities;
    for (const CartItem &line : lines)
        quantities.append(line.lineId + u'=' + QString::number(line.quantity));
    return quantities;
}

} // namespace corvanta::test
