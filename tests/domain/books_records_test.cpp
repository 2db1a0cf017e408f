/*
 * Checks how customer, ledger, supplier, stock purchase and expense records are read from JSON,
 * and how money amounts are rounded to cents. Record tests parse a small literal, compare the
 * fields, including the values that absent keys take, and then hand expectFailures a list of reads
 * with the exact message each must fail with. The purchase tests share one unfinished JSON text,
 * which purchase() completes with the keys a case needs. Nothing mutable is shared, so the tests
 * do not depend on their order.
 */
#include "domain/cents.h"
#include "domain/customer.h"
#include "domain/expense.h"
#include "domain/stock_purchase.h"
#include "domain/supplier.h"

#include "support/qt_printers.h"
#include "support/record_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The read is kept as a callable so that it runs inside failureOf, not while the list of cases is
// being built.
struct FailureCase
{
    std::function<void()> read;
    const char *want;
};

// Compares the whole message, so the key, the type found and the type wanted are all pinned. A
// mismatch is reported without stopping the cases after it, and the trace tells which one it was.
void expectFailures(std::initializer_list<FailureCase> cases)
{
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(failureOf(c.read), QString::fromUtf8(c.want));
    }
}

// Stops before the closing brace, so it is not valid JSON until purchase() adds one. The total of
// 100 and the paid 60 give the 40 outstanding expected below; paymentMethod and paymentStatus are
// left out so that their defaults show.
constexpr const char *kPurchase = R"({"id":"p1","storeId":"s1","userId":"u1",
    "purchaseDate":"2024-03-05","totalAmount":100,"paidAmount":60,"createdAt":"2024-03-05T10:00",
    "updatedAt":"2024-03-05T11:00")";

// The extra text goes straight after the last value, so it must begin with a comma or be empty.
// The temporary byte array lives until the end of the return expression, which keeps the pointer
// valid while object() reads it.
JsonObject purchase(const char *extra = "")
{
    return object(QByteArray(kPurchase).append(extra).append('}').constData());
}

} // namespace

// The rounding follows the value the double really holds. 1.005 is stored slightly below itself
// and gives 1.0, 12.345 is stored slightly above and gives 12.35, while 0.125 is an exact tie and
// goes away from zero, to 0.13, as -0.125 goes to -0.13.
TEST(Cents, RoundAsTheTwoDecimalTextReads)
{
    // Near 1e15 neighbouring doubles are 0.125 apart, so 1e15 + 0.13 is the same double as 1e15 +
    // 0.125: the last case expects its input back unchanged.
    const struct
    {
        double amount;
        double want;
    } cases[] = {
        {1.005, 1.0},         {2.675, 2.67},
        {0.125, 0.13},        {-0.125, -0.13},
        {0.375, 0.38},        {1.115, 1.11},
        {12.345, 12.35},      {-0.004, 0.0},
        {0.004, 0.0},         {-20.0, -20.0},
        {100 - 100.004, 0.0}, {10 - 9.996, 0.0},
        {10 - 9.99, 0.01},    {1e15 + 0.125, 1e15 + 0.13},
    };
    for (const auto &c : cases) {
        // Seventeen significant digits tell any two doubles apart; the default six would show the
        // last case as 1e+15.
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.amount);
        const double rounded = roundCentsAsWritten(c.amount);
        EXPECT_EQ(rounded, c.want);
        // Negative zero compares equal to 0.0, so the check above cannot see it. Without this one,
        // -0.004 could round to -0 unnoticed.
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0);
    }
}

TEST(Customer, ReadsWritesAndFails)
{
    // totalDue comes as text and the two times use different zones and precisions, so one read
    // covers the conversions that the written form must then settle.
    const Customer customer = Customer::fromJson(object(R"({"id":"c1","storeId":"s1",
        "name":"Karim","phone":"017","totalDue":"250.5","createdAt":"2024-03-05T10:20:30.5+06:00",
        "updatedAt":"2024-03-05T10:20:30.000001Z"})"));
    EXPECT_EQ(customer.totalDue, 250.5);
    // 10:20:30.5 at +06:00 is 04:20:30.5 in UTC.
    EXPECT_EQ(customer.createdAt, utc(2024, 3, 5, 4, 20, 30, 500000));
    // Comparing bytes pins the key order, the null for the absent address, and the time format:
    // three fraction digits when they suffice (.500), six when there are microseconds (.000001).
    EXPECT_EQ(
        toJsonBytes(customer.toJson()),
        QByteArray(R"({"id":"c1","storeId":"s1","name":"Karim","phone":"017",)"
                   R"("address":null,"totalDue":250.5,"createdAt":"2024-03-05T04:20:30.500Z",)"
                   R"("updatedAt":"2024-03-05T10:20:30.000001Z"})"));
    // Feeds the written map straight back in, without going through text. The instants must
    // survive to the microsecond.
    const Customer again = Customer::fromJson(customer.toJson());
    EXPECT_EQ(again.createdAt, customer.createdAt);
    EXPECT_EQ(again.updatedAt, customer.updatedAt);

    // An absent totalDue reads as zero, and a bare date is accepted as a timestamp.
    const Customer noDue = Customer::fromJson(object(R"({"id":"c1","storeId":"s1","name":"K",
        "createdAt":"2024-03-05","updatedAt":"2024-03-05"})"));
    EXPECT_EQ(noDue.totalDue, 0.0);

    // The message names the first problem met, so the order of reading matters. The second case
    // lacks storeId and both times but reports storeId; the third also lacks the times but reports
    // totalDue.
    expectFailures({
        {[] {
             Customer::fromJson(object(R"({"id":"c1","storeId":"s1","name":"K",
                  "createdAt":"2024-03-05"})"));
         },
         R"(missing "updatedAt" (want ISO-8601))"},
        {[] { Customer::fromJson(object(R"({"id":"c1","name":"K"})")); },
         R"(missing "storeId" (want String))"},
        {[] {
             Customer::fromJson(object(R"({"id":"c1","storeId":"s1","name":"K","totalDue":true})"));
         },
         R"("totalDue" is bool, want number)"},
        {[] { CustomerStats::fromJson(object(R"({"customersWithDue":"some"})")); },
         R"("customersWithDue" is String, want integer)"},
    });
    // A count given as text is converted, and an absent one is 0, whereas the text "some" above is
    // an error.
    const CustomerStats stats =
        CustomerStats::fromJson(object(R"({"totalCustomers":"12","totalDue":99.5})"));
    EXPECT_EQ(stats.totalCustomers, 12);
    EXPECT_EQ(stats.customersWithDue, 0);
    EXPECT_EQ(stats.totalDue, 99.5);
}

TEST(CustomerLedger, RowsAndTheirUser)
{
    // The rows cover a user with a name, an empty user object and no user at all. The last two
    // both leave userName unset instead of failing.
    const QList<ledger::CustomerTransaction> rows = ledger::CustomerTransaction::listFromJson(
        parseJson(R"([{"id":"t1","type":"PAYMENT","amount":100,"paymentMethod":"BKASH",
                       "createdAt":"2024-03-05T10:00:00Z","user":{"name":"Rina"}},
                      {"id":"t2","user":{}},{"id":"t3","saleId":"s9"}])"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].type, u"PAYMENT");
    EXPECT_EQ(rows[0].paymentMethod, u"BKASH");
    // The ledger keeps the time as the text it received, so it is compared with a string and not
    // with an instant.
    EXPECT_EQ(rows[0].createdAt, u"2024-03-05T10:00:00Z");
    EXPECT_EQ(rows[0].userName, u"Rina");
    EXPECT_EQ(rows[1].userName, std::nullopt);
    EXPECT_EQ(rows[2].userName, std::nullopt);
    // A row without a type counts as CREDIT, and one without a payment method as CASH.
    EXPECT_EQ(rows[2].type, u"CREDIT");
    EXPECT_EQ(rows[2].paymentMethod, u"CASH");

    // One element that is not an object fails the whole list. The message names the list as
    // "ledger" and gives the type of the bad element, or of the value itself when it is no list.
    expectFailures({
        {[] { ledger::CustomerTransaction::listFromJson(parseJson(R"([{"id":"t1"},7])")); },
         R"("ledger" is int, want array of objects)"},
        {[] { ledger::CustomerTransaction::listFromJson(parseJson(R"({"id":"t1"})")); },
         R"("ledger" is Map, want array of objects)"},
        {[] { ledger::CustomerTransaction::fromJson(object(R"({"id":"t1","user":"Rina"})")); },
         R"("user" is String, want object)"},
        {[] { ledger::CustomerTransaction::fromJson(object(R"({"id":"t1","notes":1})")); },
         R"("notes" is int, want String?)"},
    });
}

TEST(Supplier, ReadsAndFails)
{
    // The count is given as text and totalPaid is absent, so this covers both the conversion and
    // the zero default.
    const Supplier supplier = Supplier::fromJson(object(R"({"id":"v1","name":"Agro",
        "purchaseCount":"3","outstanding":12.5,"lastPurchaseAt":"2024-03-05T10:00:00Z"})"));
    EXPECT_EQ(supplier.purchaseCount, 3);
    EXPECT_EQ(supplier.outstanding, 12.5);
    EXPECT_EQ(supplier.totalPaid, 0.0);
    EXPECT_EQ(supplier.lastPurchaseAt, u"2024-03-05T10:00:00Z");

    // "yesterday" is accepted because lastPurchasedAt is kept as text and not parsed as a date.
    const SupplierProduct product = SupplierProduct::fromJson(object(
        R"({"productId":"p1","productName":"Rice","lastPurchasedAt":"yesterday","timesBought":2})"));
    EXPECT_EQ(product.lastPurchasedAt, u"yesterday");
    EXPECT_EQ(product.lastUnitCost, 0.0);

    // The question mark in "String?" marks a key that may be absent. lastPurchaseAt is such a key
    // on a supplier, but the similar lastPurchasedAt is required on a supplier's product.
    expectFailures({
        {[] { Supplier::fromJson(object(R"({"id":"v1"})")); }, R"(missing "name" (want String))"},
        {[] { Supplier::fromJson(object(R"({"id":"v1","name":"A","lastPurchaseAt":5})")); },
         R"("lastPurchaseAt" is int, want String?)"},
        {[] { SupplierProduct::fromJson(object(R"({"productId":"p1","productName":"Rice"})")); },
         R"(missing "lastPurchasedAt" (want String))"},
    });
}

TEST(StockPurchase, OwedAmountsAreRoundedAsWritten)
{
    // An overpaid purchase keeps its negative balance: 100 less 120 is -20. An excess below half a
    // cent vanishes, as 100 less 100.004 gives 0. 10.1 less 0.105 falls just under 9.995 in
    // binary, hence 9.99.
    const struct
    {
        double total;
        double paid;
        double outstanding;
    } purchases[] = {
        {100, 100.004, 0}, {100, 120, -20}, {100, 60, 40}, {10.125, 0, 10.13}, {10.1, 0.105, 9.99},
    };
    for (const auto &c : purchases) {
        SCOPED_TRACE(testing::Message() << c.total << " paid " << c.paid);
        StockPurchase p;
        p.totalAmount = c.total;
        p.paidAmount = c.paid;
        EXPECT_EQ(p.outstanding(), c.outstanding);
    }

    // Unlike a purchase, a line never owes less than zero: 10 with 12 paid gives 0, not -2.
    // Settled goes by the rounded amount, so 9.996 paid of 10 settles the line, while 9.99 leaves
    // 0.01 due.
    const struct
    {
        double total;
        double paid;
        double due;
        bool settled;
    } lines[] = {
        {10, 9.996, 0, true},
        {10, 9.99, 0.01, false},
        {10, 12, 0, true},
        {10, 0, 10, false},
    };
    for (const auto &c : lines) {
        SCOPED_TRACE(testing::Message() << c.total << " paid " << c.paid);
        StockPurchaseItem item;
        item.total = c.total;
        item.paidAmount = c.paid;
        EXPECT_EQ(item.due(), c.due);
        EXPECT_EQ(item.isSettled(), c.settled);
    }
}

TEST(StockPurchase, DetailReadsLinesPaymentsAndAllocations)
{
    // The payments differ in their times: the first has just createdAt, the second just paidAt,
    // the third neither.
    const StockPurchaseDetail detail = StockPurchaseDetail::fromJson(purchase(R"(,
        "items":[{"id":"i1","purchaseId":"p1","productId":"r","productName":"Rice","quantity":2,
                  "unitCost":20,"total":40,"paidAmount":30},
                 {"id":"i2","purchaseId":"p1","productId":"o","total":60,"paidAmount":10}],
        "payments":[{"id":"y1","purchaseId":"p1","amount":60,"createdAt":"2024-03-05T10:00",
                     "allocations":[{"id":"a1","paymentId":"y1","purchaseItemId":"i1",
                                     "productName":"Rice","amount":30}]},
                    {"id":"y2","purchaseId":"p1","paidAt":"2024-03-06"},
                    {"id":"y3","purchaseId":"p1"}])"));
    EXPECT_EQ(detail.id, u"p1");
    EXPECT_EQ(detail.paymentMethod, u"CASH");
    EXPECT_EQ(detail.paymentStatus, u"UNPAID");
    EXPECT_EQ(detail.outstanding(), 40.0);
    ASSERT_EQ(detail.items.size(), 2);
    EXPECT_EQ(detail.items[1].productName, u"");
    // The 60 paid less the 30 and 10 recorded on the lines leaves 20. The payment's own
    // allocations are not what is subtracted; their 30 would leave 30.
    EXPECT_EQ(detail.unallocated(), 20.0);
    ASSERT_EQ(detail.payments.size(), 3);
    // Without a paidAt the payment takes its createdAt. The reverse does not hold: the second
    // payment's createdAt stays empty.
    EXPECT_EQ(detail.payments[0].paidAt, u"2024-03-05T10:00");
    ASSERT_EQ(detail.payments[0].allocations.size(), 1);
    EXPECT_EQ(detail.payments[0].allocations[0].amount, 30.0);
    EXPECT_EQ(detail.payments[1].paidAt, u"2024-03-06");
    EXPECT_EQ(detail.payments[1].createdAt, u"");
    EXPECT_EQ(detail.payments[2].paidAt, u"");

    // With 30 paid but 40 recorded on the lines the difference is -10, which is reported as 0.
    StockPurchaseDetail overCarried = detail;
    overCarried.paidAmount = 30;
    EXPECT_EQ(overCarried.unallocated(), 0.0);

    // Absent lists read as empty, and with no lines the full 60 paid is unallocated.
    const StockPurchaseDetail bare = StockPurchaseDetail::fromJson(purchase());
    EXPECT_TRUE(bare.items.isEmpty());
    EXPECT_TRUE(bare.payments.isEmpty());
    EXPECT_EQ(bare.unallocated(), 60.0);

    const StockPurchaseSummary summary = StockPurchaseSummary::fromJson(
        object(R"({"total":500,"paidTotal":300,"outstandingTotal":200,"count":4})"));
    EXPECT_EQ(summary.outstandingTotal, 200.0);
    EXPECT_EQ(summary.count, 4);
}

TEST(StockPurchase, MalformedValuesFailTheRecord)
{
    // A fault in a nested line, payment or allocation fails the whole purchase, and the message
    // names the inner key without the path to it.
    expectFailures({
        {[] { StockPurchase::fromJson(object(R"({"id":"p1","storeId":"s1"})")); },
         R"(missing "userId" (want String))"},
        {[] { StockPurchase::fromJson(purchase(R"(,"invoiceNumber":42)")); },
         R"("invoiceNumber" is int, want String?)"},
        {[] {
             // The line's purchaseId is not filled in from the purchase around it.
             StockPurchaseDetail::fromJson(purchase(R"(,"items":[{"id":"i1","productId":"r"}])"));
         },
         R"(missing "purchaseId" (want String))"},
        {[] { StockPurchaseDetail::fromJson(purchase(R"(,"payments":["y1"])")); },
         R"("payments" is String, want array of objects)"},
        {[] {
             // The same holds one level deeper: an allocation must name its payment even though it
             // sits inside it.
             StockPurchaseDetail::fromJson(purchase(
                 R"(,"payments":[{"id":"y1","purchaseId":"p1","allocations":[{"id":"a1"}]}])"));
         },
         R"(missing "paymentId" (want String))"},
        {[] { StockPurchaseSummary::fromJson(object(R"({"paidTotal":"n/a"})")); },
         R"("paidTotal" is String, want number)"},
    });
}

TEST(Expense, ReadsCategoriesAndFails)
{
    // The nested category has no color, so the default "slate" must appear, and the amount comes
    // as text.
    const Expense expense = Expense::fromJson(object(R"({"id":"e1","categoryId":"k1",
        "category":{"id":"k1","name":"Rent","slug":"rent"},"amount":"1500",
        "expenseDate":"2024-03-05"})"));
    ASSERT_TRUE(expense.category);
    EXPECT_EQ(expense.category->name, u"Rent");
    EXPECT_EQ(expense.category->color, u"slate");
    EXPECT_EQ(expense.amount, 1500.0);
    EXPECT_EQ(expense.paymentMethod, u"CASH");
    // An id alone is enough for an expense; its category is then unset, not an empty one.
    EXPECT_EQ(Expense::fromJson(object(R"({"id":"e1"})")).category, std::nullopt);

    // The number 1 is accepted as true, and an absent flag reads as false.
    const ExpenseCategory category = ExpenseCategory::fromJson(
        object(R"({"id":"k1","name":"Rent","color":"amber","isDefault":1,"expenseCount":"7"})"));
    EXPECT_EQ(category.color, u"amber");
    EXPECT_TRUE(category.isDefault);
    EXPECT_FALSE(category.isArchived);
    EXPECT_EQ(category.expenseCount, 7);
    // An absent expenseCount stays unset, so it can be told from a count of zero. The summary's
    // count below does become 0.
    EXPECT_EQ(ExpenseCategory::fromJson(object(R"({"id":"k1"})")).expenseCount, std::nullopt);

    const ExpenseSummary summary = ExpenseSummary::fromJson(object(R"({"total":12.5})"));
    EXPECT_EQ(summary.total, 12.5);
    EXPECT_EQ(summary.count, 0);

    // A bad key inside the nested category fails the expense. createdAt wants a String here, not
    // ISO-8601, since it is kept as text.
    expectFailures({
        {[] { Expense::fromJson(object(R"({"id":"e1","category":"Rent"})")); },
         R"("category" is String, want object)"},
        {[] { Expense::fromJson(object(R"({"id":"e1","category":{"isArchived":"no"}})")); },
         R"("isArchived" is String, want bool)"},
        {[] { Expense::fromJson(object(R"({"id":"e1","createdAt":0})")); },
         R"("createdAt" is int, want String)"},
        {[] { ExpenseCategory::fromJson(object(R"({"id":"k1","sortOrder":"first"})")); },
         R"("sortOrder" is String, want integer)"},
        {[] { ExpenseCategory::fromJson(object(R"({"name":"Rent"})")); },
         R"(missing "id" (want String))"},
    });
}
