/*
 * Checks the requests the expenses service sends for expenses and their categories, and how it
 * reads empty or unusable answers. As with the customers service, a fake backend records the
 * requests, and the tests look at the raw query, the decoded values or the JSON body of the last
 * one. The rules covered are that filters are sent only when given, amounts are rounded to cents,
 * ids are escaped as one path segment, and cleared notes differ from notes never written.
 */
#include "domain/json_reader.h"
#include "features/expenses/data/expenses_api_service.h"

#include "support/backend_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

class ExpensesApiServiceTest : public ::testing::Test, public BackendFixture
{
protected:
    ExpensesApiServiceTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .now = {}, .timeouts = {}})
    {}

    QByteArray lastQuery(const QString &path) const
    {
        return backend.requestsTo("GET", path).last().rawQuery;
    }

    // Reads the newest body as an object; a body that is no JSON object gives an empty one. The
    // path must be written in its escaped form, and at least one such request must have been made.
    QJsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        return QJsonDocument::fromJson(backend.requestsTo(method, path).last().body).object();
    }

    ExpensesApiService api{client};
};

TEST_F(ExpensesApiServiceTest, ListQueriesCarryOnlyWhatIsGivenFullyEncoded)
{
    // Both routes answer null, which must be read as an empty page and as zero totals, not as an
    // error.
    backend.on("GET", "/expenses", FakeResponse::json("null"));
    backend.on("GET", "/expenses/summary", FakeResponse::json("null"));
    const Paginated<Expense> empty = await(api.getExpenses({}));
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_EQ(empty.totalPages, 0);
    EXPECT_EQ(lastQuery("/expenses"), "page=1&limit=20");

    const ExpenseQuery filtered{.categoryId = QStringLiteral("c+1"),
                                .from = QStringLiteral("2024-12-01T00:00:00.000Z"),
                                .to = QStringLiteral("2024-12-31"),
                                .page = 3,
                                .search = QStringLiteral("tea & milk")};
    await(api.getExpenses(filtered));
    const fake::RecordedRequest request = backend.requestsTo("GET", "/expenses").last();
    EXPECT_EQ(request.queryValue("categoryId"), QStringLiteral("c+1"));
    EXPECT_EQ(request.queryValue("search"), QStringLiteral("tea & milk"));
    // Compares the raw start of the query, so it also fixes the order: page and limit come first,
    // then the dates.
    EXPECT_TRUE(request.rawQuery.startsWith("page=3&limit=20&from="));

    // The totals never narrow by category or search.
    const ExpenseSummary zero = await(api.getSummary(QStringLiteral("2024-12-01"), std::nullopt));
    EXPECT_EQ(zero.count, 0);
    EXPECT_EQ(lastQuery("/expenses/summary"), "from=2024-12-01");

    backend.on("GET", "/expense-categories", FakeResponse::json("[]"));
    await(api.getCategoriesRaw());
    // The raw call sends no query at all, while getCategories asks for the archived ones too.
    EXPECT_EQ(lastQuery("/expense-categories"), "");
    await(api.getCategories());
    EXPECT_EQ(lastQuery("/expense-categories"), "includeArchived=true");
}

TEST_F(ExpensesApiServiceTest, WritesSendCentsKeepClearedNotesAndEncodeIds)
{
    backend.on("POST", "/expenses", FakeResponse::json("{}", 201));
    backend.on("PUT", "/expenses/:id", FakeResponse::json("{}"));
    backend.on("DELETE", "/expenses/:id", FakeResponse::json("{}"));
    backend.on("POST", "/expense-categories/:id/restore", FakeResponse::json("{}"));
    backend.on("DELETE", "/expense-categories/:id", FakeResponse::json("{}"));

    // 12.345 has half a cent too much and is sent as 12.35. The notes are null here, and the same
    // fields serve for both create and update.
    const ExpenseFields fields{.categoryId = QStringLiteral("cat-1"),
                               .amount = 12.345,
                               .notes = QString(),
                               .expenseDate = QStringLiteral("2024-12-18")};
    await(api.createExpense(fields, QStringLiteral("sync-1")));
    const QJsonObject created = lastBody("POST", "/expenses");
    // keys() gives the names in sorted order, so the list can be compared directly. It has no
    // notes: a new expense without any leaves the key out.
    EXPECT_EQ(created.keys(),
              (QStringList{"amount", "categoryId", "expenseDate", "offlineSyncId"}));
    EXPECT_EQ(created["amount"].toDouble(), 12.35);
    EXPECT_EQ(created["offlineSyncId"].toString(), QStringLiteral("sync-1"));

    // Clearing the notes of an expense is a change the backend must hear of.
    const QString id = QStringLiteral("a/b?c");
    await(api.updateExpense(id, fields));
    const QJsonObject updated = lastBody("PUT", "/expenses/a%2Fb%3Fc");
    // Checked first because a missing key would also read as an empty text, and the comparison
    // after it would pass for the wrong reason.
    ASSERT_TRUE(updated.contains("notes"));
    EXPECT_EQ(updated["notes"].toString(), QString());

    await(api.deleteExpense(id));
    // Archiving is sent as a DELETE on the category, and restoring as a POST below the same
    // escaped id.
    await(api.archiveCategory(id));
    await(api.restoreCategory(id));
    EXPECT_EQ(backend.requestsTo("DELETE", "/expenses/a%2Fb%3Fc").size(), 1);
    EXPECT_EQ(backend.requestsTo("DELETE", "/expense-categories/a%2Fb%3Fc").size(), 1);
    EXPECT_EQ(backend.requestsTo("POST", "/expense-categories/a%2Fb%3Fc/restore").size(), 1);
}

TEST_F(ExpensesApiServiceTest, ACreatedCategoryMustComeBackAsOne)
{
    backend.on("POST", "/expense-categories", FakeResponse::json("null"));
    // The colour comes first and the name second, as the body below shows. The exception arises
    // from the answer, so the request has been recorded by then and can still be examined.
    EXPECT_THROW(await(api.createCategory(QStringLiteral("sky"), QStringLiteral("Fuel"))),
                 MalformedResponseException);
    EXPECT_EQ(lastBody("POST", "/expense-categories"),
              (QJsonObject{{"name", "Fuel"}, {"color", "sky"}}));
}

} // namespace
