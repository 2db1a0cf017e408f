/*
 * Turns the records of the provider's active tab into keyed rows and compares such rows in two
 * ways. The keys tell whether two lists hold the same records in the same order; the field
 * comparison tells whether one record's content changed. Both rest on overloads per record type,
 * so a new alternative in ActivityRow::Record needs its own activityFieldsOf and activityKeyOf
 * before this compiles.
 */
#include "features/activity/widgets/activity_rows.h"

#include "features/activity/providers/activity_provider.h"

#include <algorithm>
#include <tuple>

namespace corvanta {

namespace {

// Fields are listed whole: a field left out would leave its row showing an old value.
auto activityFieldsOf(const SaleItem &item)
{
    // std::tie holds references, not copies, so the tuple must be compared while the record is
    // still alive.
    return std::tie(item.productName, item.quantity, item.unitPrice, item.originalUnitPrice,
                    item.total, item.taxRate, item.taxAmount);
}

auto activityFieldsOf(const Sale &sale)
{
    // The items are not in this tuple: they are an optional list, which sameActivityFields
    // compares for sales through sameSaleItems.
    return std::tie(sale.id, sale.userName, sale.receiptNumber, sale.subtotal, sale.discount,
                    sale.total, sale.taxMode, sale.paymentMethod, sale.paymentDetails, sale.status,
                    sale.createdAt);
}

auto activityFieldsOf(const StockAdjustment &movement)
{
    return std::tie(movement.productName, movement.userName, movement.type, movement.quantity,
                    movement.reason, movement.createdAt);
}

auto activityFieldsOf(const activity::CustomerTransaction &entry)
{
    return std::tie(entry.customerName, entry.userName, entry.type, entry.amount, entry.notes,
                    entry.createdAt);
}

auto activityFieldsOf(const SaleEvent &event)
{
    return std::tie(event.id, event.receiptNumber, event.userName, event.type, event.discount,
                    event.discountPercent, event.createdAt);
}

bool sameSaleItems(const std::optional<QList<SaleItem>> &a, const std::optional<QList<SaleItem>> &b)
{
    // A sale without a list differs from one with an empty list; two sales without one count as
    // equal.
    if (a.has_value() != b.has_value())
        return false;
    return !a || std::ranges::equal(*a, *b, [](const SaleItem &x, const SaleItem &y) {
        return activityFieldsOf(x) == activityFieldsOf(y);
    });
}

template <typename Record>
bool sameActivityFields(const Record &a, const Record &b)
{
    return activityFieldsOf(a) == activityFieldsOf(b);
}

// Preferred over the template for sales, since a plain function wins over an equally good template
// match.
bool sameActivityFields(const Sale &a, const Sale &b)
{
    return activityFieldsOf(a) == activityFieldsOf(b) && sameSaleItems(a.items, b.items);
}

QString activityKeyOf(const Sale &sale)
{
    // The prefix keeps kinds apart in the mixed feed: a sale and an event that both have id 7
    // become "sale:7" and "event:7".
    return QStringLiteral("sale:") + sale.id;
}

QString activityKeyOf(const SaleEvent &event)
{
    return QStringLiteral("event:") + event.id;
}

QString activityKeyOf(const StockAdjustment &movement)
{
    // The separator keeps neighbouring parts from running together, as "ab" + "c" and "a" + "bc"
    // would. Quantity, reason and user stay out of the key, so a change in them shows only in
    // sameActivityRecord.
    return QStringList{QStringLiteral("stock"), movement.createdAt, movement.productName,
                       movement.type}
        .join(QChar(0x1f));
}

QString activityKeyOf(const activity::CustomerTransaction &entry)
{
    return QStringList{QStringLiteral("customer"), entry.createdAt, entry.customerName, entry.type}
        .join(QChar(0x1f));
}

template <typename Record>
void appendActivityRows(QList<ActivityRow> &rows, const QList<Record> &records)
{
    rows.reserve(records.size());
    for (const Record &record : records)
        rows.append({activityKeyOf(record), record});
}

} // namespace

QList<ActivityRow> activityRowsOf(const ActivityProvider &provider)
{
    QList<ActivityRow> rows;
    const QString tab = provider.activeTab();
    if (tab == u"all") {
        rows.reserve(provider.feed().size());
        for (const ActivityFeedItem &item : provider.feed()) {
            // The feed mixes kinds, so the visit picks the key overload by the type each entry
            // holds.
            std::visit(
                [&rows](const auto &record) {
                    rows.append({activityKeyOf(record), record});
                },
                item.entry);
        }
    } else if (tab == u"sales") {
        appendActivityRows(rows, provider.sales());
    } else if (tab == u"stock") {
        appendActivityRows(rows, provider.stockAdjustments());
    } else if (tab == u"customers") {
        appendActivityRows(rows, provider.customerTransactions());
    } else if (tab == u"discounts") {
        appendActivityRows(rows, provider.saleEvents());
    }
    // A tab name that matches no branch gives an empty list.
    return rows;
}

bool sameActivityKeys(const QList<ActivityRow> &a, const QList<ActivityRow> &b)
{
    return std::ranges::equal(
        a, b, [](const ActivityRow &x, const ActivityRow &y) { return x.key == y.key; });
}

bool sameActivityRecord(const ActivityRow::Record &a, const ActivityRow::Record &b)
{
    // Has to come first: std::get below throws when `b` holds another type than `a`.
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&b](const auto &record) {
            return sameActivityFields(record, std::get<std::decay_t<decltype(record)>>(b));
        },
        a);
}

} // namespace corvanta
