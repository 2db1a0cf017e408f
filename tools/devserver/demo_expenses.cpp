/*
 * Answers the requests about a demo shop's expenses and their categories from one in-memory
 * ExpenseBook, seeded at construction and guarded by one mutex. An expense stores only its
 * category's id; withCategory() joins the category in when an expense is sent out, so a rename
 * shows on old expenses too. Categories are archived rather than removed, which keeps that join
 * working. matchingExpenses() picks the rows for both the list and the summary, while cash() and
 * totals() read the same records for the day's cash and the reports.
 */
#include "demo_expenses.h"

#include "demo_catalog_json.h"
#include "demo_values.h"

#include "fake_backend/fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMutex>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace corvanta::fake {

struct ExpenseBook
{
    // Every handler takes this before it touches the lists and holds it until the reply is built.
    // find(), withCategory(), matchingExpenses() and refusal() rely on that and must not lock it
    // again, as QMutex is not recursive.
    QMutex mutex;
    QList<QJsonObject> categories;
    QList<QJsonObject> expenses;
    // Ids stay here when their expense is deleted, so a late repeat does not bring it back.
    QSet<QString> syncIds;
    DemoClock clock;
};

namespace {

// An expense's date as a wall-clock value, for the order of the list: a plain day counts from its
// first moment.
QDateTime dateOf(const QJsonObject &expense)
{
    return DemoClock::read(expense[QLatin1String("expenseDate")].toString()).value_or(QDateTime());
}

FakeResponse expenseNotFound(const char *what)
{
    return FakeResponse::error(404, QStringLiteral("NOT_FOUND"),
                               QStringLiteral("No such %1.").arg(QLatin1String(what)));
}

// Serves categories and expenses alike. Both id and store must match, so a record of another store
// counts as not found. The pointer leads into the list and holds only until an append or a
// removal.
QJsonObject *find(QList<QJsonObject> &records, const QString &storeId, const QString &id)
{
    for (QJsonObject &record : records) {
        if (record[QLatin1String("id")].toString() == id &&
            record[QLatin1String("storeId")].toString() == storeId)
            return &record;
    }
    return nullptr;
}

QJsonObject categoryRef(const QJsonObject &category)
{
    return QJsonObject{{"id", category[QLatin1String("id")]},
                       {"name", category[QLatin1String("name")]},
                       {"color", category[QLatin1String("color")]},
                       {"slug", category[QLatin1String("slug")]},
                       {"isDefault", category[QLatin1String("isDefault")]},
                       {"isArchived", category[QLatin1String("isArchived")]}};
}

// Works on its own copy of the expense, so the joined category goes into the reply and not into
// the book. With no matching category the field is null.
QJsonObject withCategory(ExpenseBook &book, QJsonObject expense)
{
    const QJsonObject *category =
        find(book.categories, expense[QLatin1String("storeId")].toString(),
             expense[QLatin1String("categoryId")].toString());
    expense.insert(QLatin1String("category"),
                   category ? QJsonValue(categoryRef(*category)) : QJsonValue());
    return expense;
}

// The store's expenses within the range, newest first; with `narrow` also by category and search.
QList<QJsonObject> matchingExpenses(ExpenseBook &book, const RecordedRequest &request, bool narrow)
{
    // A missing bound leaves that side open, so a request without dates covers every expense of
    // the store whose date reads.
    const ShopPeriod period(request.queryValue(QStringLiteral("from")),
                            request.queryValue(QStringLiteral("to")));
    const QString categoryId =
        narrow ? request.queryValue(QStringLiteral("categoryId")).value_or(QString()) : QString();
    const QString search =
        narrow
            ? request.queryValue(QStringLiteral("search")).value_or(QString()).trimmed().toLower()
            : QString();
    QList<QJsonObject> found;
    for (const QJsonObject &expense : std::as_const(book.expenses)) {
        if (expense[QLatin1String("storeId")].toString() != storeIdOf(request))
            continue;
        if (!period.contains(expense[QLatin1String("expenseDate")].toString()))
            continue;
        if (!categoryId.isEmpty() && expense[QLatin1String("categoryId")].toString() != categoryId)
            continue;
        // Joined before the search because the search also covers the category's name: "salaries"
        // finds the seeded 12000 although its notes are empty.
        const QJsonObject shown = withCategory(book, expense);
        const QString haystack =
            (shown[QLatin1String("notes")].toString() + u' ' +
             shown[QLatin1String("category")][QLatin1String("name")].toString())
                .toLower();
        if (!search.isEmpty() && !haystack.contains(search))
            continue;
        found.append(shown);
    }
    // Stable, so expenses of the same moment keep the order of entry: the two seeded for the
    // starting day come out as exp-1, then exp-2.
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return dateOf(a) > dateOf(b);
    });
    return found;
}

double sumOf(const QList<QJsonObject> &expenses)
{
    double total = 0;
    for (const QJsonObject &expense : expenses)
        total += expense[QLatin1String("amount")].toDouble();
    return cents(total);
}

FakeResponse listExpenses(ExpenseBook &book, const RecordedRequest &request)
{
    QMutexLocker lock(&book.mutex);
    const QList<QJsonObject> found = matchingExpenses(book, request, true);
    // Page and limit are both held at one or more, so zero, negative or unreadable text can
    // neither start before the list nor divide by zero below.
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).value_or("1").toInt());
    const int limit =
        std::max(1, request.queryValue(QStringLiteral("limit")).value_or("20").toInt());
    QJsonArray data;
    // Six expenses with a limit of 4 give (6 + 3) / 4 = 2 pages, and page 2 starts at index 4.
    for (const QJsonObject &expense : found.mid(qsizetype(page - 1) * limit, limit))
        data.append(expense);
    // The filtered total sums all matches and not just this page, and goes out as text with two
    // decimals: the six seeds give "33720.50".
    return FakeResponse::json(jsonBytesOf(QJsonObject{
        {"data", data},
        {"total", int(found.size())},
        {"page", page},
        {"limit", limit},
        {"totalPages", int((found.size() + limit - 1) / limit)},
        {"meta", QJsonObject{{"filteredTotal", QString::number(sumOf(found), 'f', 2)}}}}));
}

FakeResponse expenseSummary(ExpenseBook &book, const RecordedRequest &request)
{
    QMutexLocker lock(&book.mutex);
    // Passing false ignores category and search, so the figures are for the whole range even if
    // the request names them.
    const QList<QJsonObject> found = matchingExpenses(book, request, false);
    return FakeResponse::json(
        jsonBytesOf(QJsonObject{{"total", sumOf(found)}, {"count", int(found.size())}}));
}

// The checked values of an expense body, or the refusal.
std::optional<FakeResponse> refusal(ExpenseBook &book, const RecordedRequest &request,
                                    const QJsonObject &body)
{
    if (!(body[QLatin1String("amount")].toDouble() > 0))
        return FakeResponse::error(400, QStringLiteral("VALIDATION"),
                                   QStringLiteral("An amount above zero is needed."));
    // Reads the categories, so the caller must hold the lock. An archived category is accepted,
    // which lets an old expense be edited without moving it to another.
    if (!find(book.categories, storeIdOf(request), body[QLatin1String("categoryId")].toString()))
        return expenseNotFound("category");
    return std::nullopt;
}

FakeResponse createExpense(ExpenseBook &book, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    QMutexLocker lock(&book.mutex);
    const QString syncId = body[QLatin1String("offlineSyncId")].toString();
    // A repeat is answered as a success and adds nothing, but the reply holds only the sync id,
    // not the stored expense. An expense sent without a sync id is stored each time.
    if (!syncId.isEmpty() && book.syncIds.contains(syncId))
        return FakeResponse::json(jsonBytesOf(QJsonObject{{"offlineSyncId", syncId}}), 201);
    if (const std::optional<FakeResponse> refused = refusal(book, request, body))
        return *refused;
    // Noted only after the checks have passed; a refused expense can be corrected and sent again
    // under the same id.
    if (!syncId.isEmpty())
        book.syncIds.insert(syncId);
    const QString date = body[QLatin1String("expenseDate")].toString();
    // The method is CASH whatever the body says, so the expense counts in cash(). The date is kept
    // as sent, and the shop's clock stands in when there is none; createdAt is the clock's time
    // either way.
    const QJsonObject expense{{"id", newId()},
                              {"storeId", storeIdOf(request)},
                              {"userId", "user-owner"},
                              {"userName", "Demo Owner"},
                              {"categoryId", body[QLatin1String("categoryId")]},
                              {"amount", cents(body[QLatin1String("amount")].toDouble())},
                              {"paymentMethod", "CASH"},
                              {"notes", body[QLatin1String("notes")].toString()},
                              {"expenseDate", date.isEmpty() ? book.clock.shopNowText() : date},
                              {"createdAt", book.clock.shopNowText()}};
    book.expenses.append(expense);
    return FakeResponse::json(jsonBytesOf(withCategory(book, expense)), 201);
}

FakeResponse updateExpense(ExpenseBook &book, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    QMutexLocker lock(&book.mutex);
    // Looked up before the body is checked, so an unknown expense gives 404 even when the body is
    // bad too. The pointer stays good across refusal(), which changes no list.
    QJsonObject *expense =
        find(book.expenses, storeIdOf(request), request.pathParams.value(QStringLiteral("id")));
    if (!expense)
        return expenseNotFound("expense");
    if (const std::optional<FakeResponse> refused = refusal(book, request, body))
        return *refused;
    expense->insert(QLatin1String("categoryId"), body[QLatin1String("categoryId")]);
    expense->insert(QLatin1String("amount"), cents(body[QLatin1String("amount")].toDouble()));
    // Inserting an undefined value would remove the key, so notes left out of the body are kept as
    // they are.
    if (body.contains(QLatin1String("notes")))
        expense->insert(QLatin1String("notes"), body[QLatin1String("notes")]);
    expense->insert(QLatin1String("expenseDate"), body[QLatin1String("expenseDate")]);
    return FakeResponse::json(jsonBytesOf(withCategory(book, *expense)));
}

FakeResponse remove(ExpenseBook &book, const RecordedRequest &request)
{
    QMutexLocker lock(&book.mutex);
    const QString id = request.pathParams.value(QStringLiteral("id"));
    const QJsonObject *expense = find(book.expenses, storeIdOf(request), id);
    if (!expense)
        return expenseNotFound("expense");
    // find() returns a pointer into this same array, so the difference is the index: the third
    // expense gives 2. The pointer must not be used after the removal; the reply needs only the
    // copied id.
    book.expenses.removeAt(expense - book.expenses.data());
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"id", id}}));
}

FakeResponse categories(ExpenseBook &book, const RecordedRequest &request)
{
    QMutexLocker lock(&book.mutex);
    // Only the exact text "true" counts; "1" or a missing value leaves archived categories out.
    const bool withArchived =
        request.queryValue(QStringLiteral("includeArchived")) == QStringLiteral("true");
    QJsonArray rows;
    // Taken by value, so that the count is added to the reply's copy. It is worked out on each
    // request and needs no upkeep when expenses come and go.
    for (QJsonObject category : std::as_const(book.categories)) {
        if (category[QLatin1String("storeId")].toString() != storeIdOf(request))
            continue;
        if (category[QLatin1String("isArchived")].toBool() && !withArchived)
            continue;
        int count = 0;
        for (const QJsonObject &expense : std::as_const(book.expenses))
            count += expense[QLatin1String("categoryId")] == category[QLatin1String("id")];
        category.insert(QLatin1String("expenseCount"), count);
        rows.append(category);
    }
    return FakeResponse::json(jsonBytesOf(rows));
}

// Needs nothing from the book, so callers run it before they lock. A name of spaces alone is
// refused.
std::optional<FakeResponse> badName(const QJsonObject &body)
{
    if (body[QLatin1String("name")].toString().trimmed().isEmpty())
        return FakeResponse::error(400, QStringLiteral("VALIDATION"),
                                   QStringLiteral("A name is required."));
    return std::nullopt;
}

FakeResponse createCategory(ExpenseBook &book, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    if (const std::optional<FakeResponse> refused = badName(body))
        return *refused;
    QMutexLocker lock(&book.mutex);
    // Categories are never removed from the list, so its size is the next free sort order: after
    // the six seeds, numbered 0 to 5, the first new one gets 6.
    const QJsonObject category{{"id", newId()},
                               {"storeId", storeIdOf(request)},
                               {"name", body[QLatin1String("name")].toString().trimmed()},
                               {"color", body[QLatin1String("color")]},
                               {"slug", QJsonValue()},
                               {"isDefault", false},
                               {"isArchived", false},
                               {"sortOrder", int(book.categories.size())}};
    book.categories.append(category);
    return FakeResponse::json(jsonBytesOf(category), 201);
}

FakeResponse updateCategory(ExpenseBook &book, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    if (const std::optional<FakeResponse> refused = badName(body))
        return *refused;
    QMutexLocker lock(&book.mutex);
    QJsonObject *category =
        find(book.categories, storeIdOf(request), request.pathParams.value(QStringLiteral("id")));
    if (!category)
        return expenseNotFound("category");
    // The slug is left alone, so a renamed seed such as Rent keeps "rent". A body without a color
    // removes the stored one.
    category->insert(QLatin1String("name"), body[QLatin1String("name")].toString().trimmed());
    category->insert(QLatin1String("color"), body[QLatin1String("color")]);
    return FakeResponse::json(jsonBytesOf(*category));
}

// Archiving and restoring are one switch, and repeating either changes nothing further. Expenses
// keep pointing at the record in both states.
FakeResponse setArchived(ExpenseBook &book, const RecordedRequest &request, bool archived)
{
    QMutexLocker lock(&book.mutex);
    QJsonObject *category =
        find(book.categories, storeIdOf(request), request.pathParams.value(QStringLiteral("id")));
    if (!category)
        return expenseNotFound("category");
    category->insert(QLatin1String("isArchived"), archived);
    return FakeResponse::json(jsonBytesOf(*category));
}

} // namespace

DemoExpenses::DemoExpenses(const QString &storeId, DemoClock clock)
    : _book(std::make_shared<ExpenseBook>())
{
    _book->clock = std::move(clock);
    const struct
    {
        const char *id;
        const char *name;
        const char *color;
        const char *slug;
        bool isDefault;
        bool archived;
    } categorySeeds[] = {
        {"cat-rent", "Rent", "amber", "rent", true, false},
        {"cat-utilities", "Utilities", "sky", "utilities", true, false},
        {"cat-salary", "Salaries", "violet", "salary", true, false},
        {"cat-transport", "Transport", "emerald", "transport", false, false},
        {"cat-snacks", "Tea & snacks", "rose", nullptr, false, false},
        {"cat-repairs", "Shop repairs", "slate", nullptr, false, true},
    };
    int order = 0;
    for (const auto &seed : categorySeeds) {
        // The seeds without a slug get a JSON null; passing their null pointer to fromLatin1()
        // would give an empty text instead.
        _book->categories.append(QJsonObject{
            {"id", seed.id},
            {"storeId", storeId},
            {"name", seed.name},
            {"color", seed.color},
            {"slug", seed.slug ? QJsonValue(QString::fromLatin1(seed.slug)) : QJsonValue()},
            {"isDefault", seed.isDefault},
            {"isArchived", seed.archived},
            {"sortOrder", order++}});
    }
    const struct
    {
        const char *category;
        double amount;
        const char *notes;
        int daysBack;
    } expenseSeeds[] = {
        {"cat-snacks", 120, "Tea for the staff", 0},
        {"cat-transport", 350, "Delivery van fuel", 0},
        {"cat-utilities", 2450.5, "Electricity bill", 2},
        {"cat-salary", 12000, "", 4},
        {"cat-rent", 18000, "Shop rent", 9},
        {"cat-repairs", 800, "Shutter lock", 40},
    };
    // Read once, so that all the seeds count back from one moment and a midnight during seeding
    // cannot split them. At 14:05 on 2025-03-07, two days back is 2025-03-05T14:05:00.000Z.
    const QDateTime now = _book->clock.shopNow();
    int number = 0;
    for (const auto &seed : expenseSeeds) {
        const QString date = DemoClock::text(now.addDays(-seed.daysBack));
        _book->expenses.append(QJsonObject{{"id", QStringLiteral("exp-%1").arg(++number)},
                                           {"storeId", storeId},
                                           {"userId", "user-owner"},
                                           {"userName", "Demo Owner"},
                                           {"categoryId", seed.category},
                                           {"amount", seed.amount},
                                           {"paymentMethod", "CASH"},
                                           {"notes", seed.notes},
                                           {"expenseDate", date},
                                           {"createdAt", date}});
    }
}

DemoExpenses::~DemoExpenses() = default;

CashSource DemoExpenses::cash() const
{
    return [book = _book](const QString &storeId, QDate day, CashTally &tally) {
        QMutexLocker lock(&book->mutex);
        for (const QJsonObject &expense : std::as_const(book->expenses)) {
            // The day is that of expenseDate, not createdAt, so an expense entered late counts on
            // the day it names. For the seeded store, the starting day holds 120 + 350 = 470.
            if (expense[QLatin1String("storeId")].toString() == storeId &&
                expense[QLatin1String("paymentMethod")].toString() == QLatin1String("CASH") &&
                DemoClock::dayOf(expense[QLatin1String("expenseDate")].toString()) == day)
                tally.add(CashFlow::expenses, expense[QLatin1String("amount")].toDouble());
        }
    };
}

PeriodTotals DemoExpenses::totals() const
{
    return [book = _book](const QString &storeId, const ShopPeriod &period) {
        // The paid figure stays 0, since an expense has no separate payments.
        PeriodTotal total;
        QMutexLocker lock(&book->mutex);
        for (const QJsonObject &expense : std::as_const(book->expenses)) {
            if (expense[QLatin1String("storeId")].toString() == storeId &&
                period.contains(expense[QLatin1String("expenseDate")].toString())) {
                total.amount += expense[QLatin1String("amount")].toDouble();
                total.count += 1;
            }
        }
        return total;
    };
}

void DemoExpenses::install(FakeBackend &backend) const
{
    // The handlers share ownership of the book, so it lives as long as any of them, even after
    // this DemoExpenses is gone.
    const std::shared_ptr<ExpenseBook> book = _book;
    backend.on("GET", "/expenses",
               [book](const RecordedRequest &request) { return listExpenses(*book, request); });
    backend.on("GET", "/expenses/summary",
               [book](const RecordedRequest &request) { return expenseSummary(*book, request); });
    backend.on("POST", "/expenses",
               [book](const RecordedRequest &request) { return createExpense(*book, request); });
    backend.on("PUT", "/expenses/:id",
               [book](const RecordedRequest &request) { return updateExpense(*book, request); });
    backend.on("DELETE", "/expenses/:id",
               [book](const RecordedRequest &request) { return remove(*book, request); });
    backend.on("GET", "/expense-categories",
               [book](const RecordedRequest &request) { return categories(*book, request); });
    backend.on("POST", "/expense-categories",
               [book](const RecordedRequest &request) { return createCategory(*book, request); });
    backend.on("PUT", "/expense-categories/:id",
               [book](const RecordedRequest &request) { return updateCategory(*book, request); });
    // DELETE only archives here: the category's expenses still need its name.
    backend.on("DELETE", "/expense-categories/:id", [book](const RecordedRequest &request) {
        return setArchived(*book, request, true);
    });
    backend.on("POST", "/expense-categories/:id/restore", [book](const RecordedRequest &request) {
        return setArchived(*book, request, false);
    });
}

} // namespace corvanta::fake
