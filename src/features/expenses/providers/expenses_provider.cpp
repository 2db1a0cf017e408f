/*
 * Holds one view of the expense book and keeps it in step with the backend. A changed filter goes
 * back to page one and calls startFetch(), whose fetch() loads the page and the range summary
 * together; fetchStatic() does the same for the fixed summaries and the categories. Both loads
 * take a ticket before they wait and compare it afterwards. The writes send their request first
 * and then await refresh(), which runs both loads again. A coroutine may outlive the provider, so
 * a QPointer is tested before members are touched after a wait.
 */
#include "features/expenses/providers/expenses_provider.h"

#include "core/app_context.h"
#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/providers/settled.h"
#include "core/shop/money.h"
#include "core/shop/shop_time.h"
#include "core/sync/sale_submitter.h"
#include "domain/json_reader.h"

#include <QPointer>

#include <QCoroFuture>

namespace corvanta {

namespace {

const QString kCategoriesCacheKey = QStringLiteral("expense_categories");

// Turns empty text into a missing value: an empty custom day leaves its side of the range open,
// and a failure without words leaves no last error.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Reads the sum of the filtered list from the page's meta, taking a number or a text: 12.5 and
// "12.50" both give 12.5. No meta, or a text that is no number, gives 0.
double filteredTotalOf(const std::optional<JsonObject> &meta)
{
    if (!meta)
        return 0;
    const JsonValue value = meta->value(QStringLiteral("filteredTotal"));
    if (value.isDouble() || value.isInteger())
        return value.toDouble();
    bool ok = false;
    const double parsed = value.toString().toDouble(&ok);
    return ok ? parsed : 0;
}

// Builds the whole list before returning, so one entry that is no object fails the call and the
// caller's old categories stay as they were.
QList<ExpenseCategory> readCategories(const JsonArray &list)
{
    QList<ExpenseCategory> categories;
    for (const JsonValue &value : list) {
        if (!value.isMap())
            throw MalformedResponseException(QStringLiteral("categories: object wanted"));
        categories.append(ExpenseCategory::fromJson(value.toMap()));
    }
    return categories;
}

} // namespace

// The names stand in the order in which the screen draws its preset buttons. Each is also the end
// of a translation key, such as expenses.preset.today, so a new name needs its text as well as a
// branch in rangeForPreset(), which treats an unknown name as today.
const QStringList &ExpensesProvider::presets()
{
    static const QStringList names{QStringLiteral("today"), QStringLiteral("week"),
                                   QStringLiteral("month"), QStringLiteral("year"),
                                   QStringLiteral("custom")};
    return names;
}

ExpensesProvider::ExpensesProvider(AppContext &app, QString shopTimeZone, QObject *parent)
    : QObject(parent)
    , _app(app)
    , _api(*app.api)
    , _shopTimeZone(std::move(shopTimeZone))
    , _offlineSyncId(SaleSubmitter::newUuidV4())
{
    startFetch();
    // fetchStatic() catches everything itself.
    fetchStatic();
}

QList<ExpenseCategory> ExpensesProvider::activeCategories() const
{
    QList<ExpenseCategory> active;
    for (const ExpenseCategory &category : _categories) {
        if (!category.isArchived)
            active.append(category);
    }
    return active;
}

void ExpensesProvider::startFetch()
{
    // fetch() catches everything itself.
    fetch();
}

// The bounds are whole days on the shop's wall clock, written out as if that clock ran in UTC.
// When the shop reads 10:30 on 15 May, today runs from 00:00 to 23:59:59.999 of that day, week
// starts on 9 May, month on 1 May and year on 1 January; all four end with today. Custom days pass
// as they were stored, and an empty one stays open.
ExpenseRange ExpensesProvider::rangeForPreset(const QString &preset) const
{
    using namespace std::chrono_literals;
    if (preset == QStringLiteral("custom"))
        return {unlessEmpty(_customFrom), unlessEmpty(_customTo)};
    CivilTime day = utcFields(localNow(*_app.clock, _shopTimeZone));
    day.hour = day.minute = day.second = day.microsecond = 0;
    const Instant today = instantFromUtcFields(day);
    const Instant end = today + 24h - 1ms;
    Instant start = today;
    if (preset == QStringLiteral("week")) {
        // Six days back (518400 s = 6 × 86400 s), which makes seven days with today and not a
        // calendar week.
        start = today - std::chrono::seconds(518400);
    } else if (preset == QStringLiteral("month")) {
        day.day = 1;
        start = instantFromUtcFields(day);
    } else if (preset == QStringLiteral("year")) {
        day.day = 1;
        day.month = 1;
        start = instantFromUtcFields(day);
    }
    return {isoUtcString(start), isoUtcString(end)};
}

// The values that clearFilters() restores count as no filter, so the two must change together. The
// page does not count, nor does a search of spaces alone, which fetch() trims away.
bool ExpensesProvider::hasActiveFilters() const
{
    return _preset != QStringLiteral("month") || _categoryFilter != QStringLiteral("ALL") ||
           !_search.trimmed().isEmpty();
}

// The first changed() goes out before any wait, so that views can show the loading state; the
// second comes once both answers are in. A load overtaken by a newer one stops without a signal,
// since the newer one sends its own.
QCoro::Task<> ExpensesProvider::fetch()
{
    QPointer<ExpensesProvider> self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();

    const ExpenseRange range = rangeForPreset(_preset);
    ExpenseQuery query{.categoryId = _categoryFilter == QStringLiteral("ALL")
                                         ? std::nullopt
                                         : std::optional<QString>(_categoryFilter),
                       .from = range.first,
                       .to = range.second,
                       .page = _page,
                       .search = _search.trimmed()};
    // A QCoro task runs as soon as it is made, so both requests are under way before the first
    // wait. settled() hands a failure back as a value, so a failed page does not keep the summary
    // from being taken.
    auto pageTask = settled(_api.getExpenses(std::move(query)));
    auto summaryTask = settled(_api.getSummary(range.first, range.second));
    Settled<Paginated<Expense>> pageAnswer = co_await std::move(pageTask);
    if (!self || !_status.isLatest(ticket))
        co_return;
    if (pageAnswer.value) {
        _expenses = pageAnswer.value->items;
        _total = pageAnswer.value->total;
        _totalPages = int(pageAnswer.value->totalPages);
        _filteredTotal = filteredTotalOf(pageAnswer.value->meta);
    }
    Settled<ExpenseSummary> summaryAnswer = co_await std::move(summaryTask);
    if (!self || !_status.isLatest(ticket))
        co_return;
    if (summaryAnswer.value)
        _rangeSummary = *summaryAnswer.value;

    // Either failure counts, the page's first. Words are set only when there are no rows to show;
    // otherwise the load fails without a message and the rows stay in place.
    const std::exception_ptr failure = pageAnswer.error ? pageAnswer.error : summaryAnswer.error;
    if (pageAnswer.error)
        ErrorReporter::report(pageAnswer.error, QStringLiteral("expenses: fetch"));
    if (summaryAnswer.error)
        ErrorReporter::report(summaryAnswer.error, QStringLiteral("expenses: range summary"));
    if (!failure) {
        _status.succeed();
    } else if (_expenses.isEmpty()) {
        const QString fallback = _app.translator->tr(QStringLiteral("common.error"));
        _status.fail(writeErrorMessage(*_app.translator, failure, fallback));
    } else {
        _status.fail(std::nullopt);
    }
    Q_EMIT changed();
}

// Writes the answer straight into the member behind target, so self has to be tested first: that
// pointer dies with the provider. A failure is only reported, and the summary keeps its former
// value.
QCoro::Task<> ExpensesProvider::loadSummary(ExpenseRange range,
                                            std::optional<ExpenseSummary> *target,
                                            LoadStatus::Ticket ticket)
{
    QPointer<ExpensesProvider> self(this);
    try {
        const ExpenseSummary summary = co_await _api.getSummary(range.first, range.second);
        if (self && _staticStatus.isLatest(ticket))
            *target = summary;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("expenses: summary"));
    }
}

// Shows the cached categories first and lets the backend's answer replace them. Cached ones are
// taken only while none are held, so a refresh does not put older ones over newer. The store id is
// read once, before the first wait, so reading and saving use the same store. A failing cache is
// reported and the backend is asked all the same.
QCoro::Task<> ExpensesProvider::loadCategories(LoadStatus::Ticket ticket)
{
    QPointer<ExpensesProvider> self(this);
    const std::optional<QString> storeId = _app.auth ? _app.auth->activeStoreId() : std::nullopt;
    AppDatabase *database = _app.database;
    if (database && storeId) {
        try {
            const QString store = *storeId;
            const QString key = kCategoriesCacheKey;
            const std::optional<JsonArray> cached = co_await database->loadList(store, key);
            if (!self)
                co_return;
            if (cached && _staticStatus.isLatest(ticket) && _categories.isEmpty()) {
                _categories = readCategories(*cached);
                // Announced at once, because fetchStatic() signals only after all its loads are
                // done.
                Q_EMIT changed();
            }
        } catch (...) {
            ErrorReporter::report(std::current_exception(), QStringLiteral("expenses: cache"));
        }
        if (!self)
            co_return;
    }
    try {
        const JsonArray list = co_await _api.getCategoriesRaw();
        if (!self || !_staticStatus.isLatest(ticket))
            co_return;
        // Parsed before it is saved, so a list that cannot be read does not reach the cache.
        _categories = readCategories(list);
        if (database && storeId)
            database->saveList(*storeId, kCategoriesCacheKey, list);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("expenses: categories"));
    }
}

// The four loads share one ticket and start before the first wait, so they run side by side. One
// changed() follows the last of them; a failed load does not hold it back, as each catches its own
// failure.
QCoro::Task<> ExpensesProvider::fetchStatic()
{
    QPointer<ExpensesProvider> self(this);
    const LoadStatus::Ticket ticket = _staticStatus.begin(true);
    auto today = loadSummary(rangeForPreset(QStringLiteral("today")), &_todaySummary, ticket);
    auto week = loadSummary(rangeForPreset(QStringLiteral("week")), &_weekSummary, ticket);
    auto month = loadSummary(rangeForPreset(QStringLiteral("month")), &_monthSummary, ticket);
    auto categories = loadCategories(ticket);
    co_await std::move(today);
    co_await std::move(week);
    co_await std::move(month);
    co_await std::move(categories);
    if (self && _staticStatus.isLatest(ticket))
        Q_EMIT changed();
}

// Both loads begin before the first wait, and the task ends with the slower one. Neither throws,
// so a write that awaits this cannot fail on the reload.
QCoro::Task<> ExpensesProvider::refresh()
{
    auto list = fetch();
    auto fixed = fetchStatic();
    co_await std::move(list);
    co_await std::move(fixed);
}

QCoro::Task<QList<ExpenseCategory>> ExpensesProvider::fetchAllCategories()
{
    return _api.getCategories();
}

// A new filter goes back to page one, since a page number from the old list may lie past the end
// of the new one.
void ExpensesProvider::setPreset(const QString &preset)
{
    if (preset == _preset)
        return;
    _preset = preset;
    _page = 1;
    startFetch();
}

void ExpensesProvider::applyCustomRange(const QString &from, const QString &to)
{
    _preset = QStringLiteral("custom");
    setCustomRange(from, to);
}

// Leaves the preset alone: the days take effect only while it is custom, which applyCustomRange()
// sets first. It loads even when the days are the same.
void ExpensesProvider::setCustomRange(const QString &from, const QString &to)
{
    _customFrom = from;
    _customTo = to;
    _page = 1;
    startFetch();
}

void ExpensesProvider::setSearch(const QString &text)
{
    if (text == _search)
        return;
    _search = text;
    _page = 1;
    startFetch();
}

// ALL stands for no filter; fetch() then sends no category at all.
void ExpensesProvider::setCategoryFilter(const QString &id)
{
    if (id == _categoryFilter)
        return;
    _categoryFilter = id;
    _page = 1;
    startFetch();
}

void ExpensesProvider::setPage(int page)
{
    if (page == _page)
        return;
    _page = page;
    startFetch();
}

// Sets the members directly, because the setters would each start a load of their own. It loads
// even if no filter was set, and resetForStoreSwitch() relies on that to fetch the new store's
// list.
void ExpensesProvider::clearFilters()
{
    _preset = QStringLiteral("month");
    _customFrom.clear();
    _customTo.clear();
    _categoryFilter = QStringLiteral("ALL");
    _search.clear();
    _page = 1;
    startFetch();
}

// With a submitter and an active store the expense goes through submitExpense(), and the reload
// follows only if it was not queued, as a queued one is not in the backend's list yet. Otherwise
// it is posted directly under _offlineSyncId. A failure comes back as text in the result. The
// translator is fetched before the first wait, since the provider may be gone when the text is
// needed.
QCoro::Task<ExpenseSaveResult> ExpensesProvider::createExpense(ExpenseFields fields,
                                                               QString fallbackError)
{
    QPointer<ExpensesProvider> self(this);
    const Translator &translator = *_app.translator;
    fields.amount = toMoney(fields.amount);
    const std::optional<QString> storeId = _app.auth ? _app.auth->activeStoreId() : std::nullopt;
    SaleSubmitter *submitter = _app.saleSubmitter;
    try {
        if (submitter && storeId) {
            const JsonObject payload = ExpensesApiService::expenseBody(fields, false);
            const QString store = *storeId;
            const double total = fields.amount;
            const WriteSubmitResult sent = co_await submitter->submitExpense(payload, store, total);
            if (self && !sent.queued)
                co_await refresh();
            co_return ExpenseSaveResult{.error = std::nullopt, .queued = sent.queued};
        }
        const QString syncId = _offlineSyncId;
        co_await _api.createExpense(fields, syncId);
        if (!self)
            co_return ExpenseSaveResult{};
        // The old id now belongs to the expense just taken, so the next one needs its own.
        _offlineSyncId = SaleSubmitter::newUuidV4();
        co_await refresh();
        co_return ExpenseSaveResult{};
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("expenses: create"));
        co_return ExpenseSaveResult{.error = writeErrorMessage(translator, failure, fallbackError),
                                    .queued = false};
    }
}

// Asks for the words with an empty fallback, so a failure without a text clears lastError() and
// the caller can put in its own wording, as the screen does for deletions. Nothing else resets the
// value, so it has a meaning only right after a failed write.
void ExpensesProvider::noteWriteFailure(const std::exception_ptr &failure, const QString &context)
{
    ErrorReporter::report(failure, context);
    const QString words = writeErrorMessage(*_app.translator, failure, QString());
    _lastError = unlessEmpty(words);
}

// The try covers the request alone and the reload stands outside it, a pattern the writes below
// share. So true means that the backend took the change, whether or not the reload got through. A
// failure sends no changed().
QCoro::Task<bool> ExpensesProvider::updateExpense(QString id, ExpenseFields fields)
{
    QPointer<ExpensesProvider> self(this);
    fields.amount = toMoney(fields.amount);
    try {
        co_await _api.updateExpense(id, fields);
    } catch (...) {
        if (self)
            noteWriteFailure(std::current_exception(), QStringLiteral("expenses: update"));
        co_return false;
    }
    if (self)
        co_await refresh();
    co_return true;
}

QCoro::Task<bool> ExpensesProvider::deleteExpense(QString id)
{
    QPointer<ExpensesProvider> self(this);
    try {
        co_await _api.deleteExpense(id);
    } catch (...) {
        if (self)
            noteWriteFailure(std::current_exception(), QStringLiteral("expenses: delete"));
        co_return false;
    }
    if (self)
        co_await refresh();
    co_return true;
}

// Here a missing value is the sign of failure. The new category is handed back, so a caller need
// not look for it in the reloaded list.
QCoro::Task<std::optional<ExpenseCategory>> ExpensesProvider::createCategory(QString color,
                                                                             QString name)
{
    QPointer<ExpensesProvider> self(this);
    std::optional<ExpenseCategory> created;
    try {
        created = co_await _api.createCategory(color, name);
    } catch (...) {
        if (self)
            noteWriteFailure(std::current_exception(), QStringLiteral("expenses: create category"));
        co_return std::nullopt;
    }
    if (self)
        co_await refresh();
    co_return created;
}

QCoro::Task<bool> ExpensesProvider::updateCategory(QString id, QString color, QString name)
{
    QPointer<ExpensesProvider> self(this);
    try {
        co_await _api.updateCategory(id, color, name);
    } catch (...) {
        if (self)
            noteWriteFailure(std::current_exception(), QStringLiteral("expenses: update category"));
        co_return false;
    }
    if (self)
        co_await refresh();
    co_return true;
}

// The held list is not edited here: the archived mark, and with it activeCategories(), changes
// when the reload brings the categories.
QCoro::Task<bool> ExpensesProvider::archiveCategory(QString id)
{
    QPointer<ExpensesProvider> self(this);
    try {
        co_await _api.archiveCategory(id);
    } catch (...) {
        if (self)
            noteWriteFailure(std::current_exception(), QStringLiteral("expenses: archive"));
        co_return false;
    }
    if (self)
        co_await refresh();
    co_return true;
}

QCoro::Task<bool> ExpensesProvider::restoreCategory(QString id)
{
    QPointer<ExpensesProvider> self(this);
    try {
        co_await _api.restoreCategory(id);
    } catch (...) {
        if (self)
            noteWriteFailure(std::current_exception(), QStringLiteral("expenses: restore"));
        co_return false;
    }
    if (self)
        co_await refresh();
    co_return true;
}

// The old store's data goes before clearFilters(), whose load sends changed() at once and would
// otherwise have the views draw it again. The emptied categories also let loadCategories() take
// the new store's cached ones. Both loads take new tickets, so answers still on their way for the
// old store are dropped.
void ExpensesProvider::resetForStoreSwitch()
{
    _expenses.clear();
    _categories.clear();
    _todaySummary.reset();
    _weekSummary.reset();
    _monthSummary.reset();
    _rangeSummary.reset();
    _status.forgetLoaded();
    clearFilters();
    fetchStatic();
}

} // namespace corvanta
