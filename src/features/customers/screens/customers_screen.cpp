/*
 * Shows the customer book: three figures, a search field, one page of rows and a pager. build()
 * makes the widget tree for the window's width class, and render() fills it from the provider. A
 * change in the provider runs render(), while a new width class, a language change or a store
 * switch runs build(). Rows are updated in place when the same customers come back and are made
 * anew otherwise. From a row the user opens the customer, takes a payment or sends a reminder; a
 * new customer or a taken payment ends in a refresh of the provider.
 */
#include "features/customers/screens/customers_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_actions.h"
#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/platform/whatsapp.h"
#include "core/providers/auth_provider.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/reveal_centred.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/window_size.h"
#include "features/customers/providers/customers_provider.h"
#include "features/customers/widgets/customer_form_dialog.h"
#include "features/customers/widgets/customer_row.h"
#include "features/customers/widgets/receive_payment_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace corvanta {

namespace {

QPushButton *addButton(const QString &label, const QString &objectName)
{
    auto *button = new QPushButton(IconView::toIcon(AppIcons::add, 18, Qt::white), label);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

StatCard::Options statOptions(char16_t icon, StatTone tone, QString label, QString value,
                              QString tag)
{
    StatCard::Options options;
    options.icon = icon;
    options.tone = tone;
    options.label = std::move(label);
    options.value = std::move(value);
    options.tag = std::move(tag);
    options.reserveMeterSpace = true;
    return options;
}

// Reduces a width to one of three layouts, so that a resize within a class needs no rebuild. Class
// 2 puts the figures in one row and makes wide customer rows; classes 1 and 0 differ in whether
// the filter and export buttons carry their labels.
int widthClass(int width)
{
    return width >= Breakpoints::wide ? 2 : width >= Breakpoints::medium ? 1 : 0;
}

} // namespace

CustomersScreen::CustomersScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new CustomersProvider(*app.api, *app.translator, this))
    , _cursor(new RowCursor([this] { return int(_provider->customers().size()); },
                            [this](int row) { openRow(row); }, this))
{
    setObjectName(QStringLiteral("customersScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Qt calls slots in the order they were connected, so the cursor is reset before render()
    // marks the active row.
    connect(_provider, &CustomersProvider::changed, _cursor, &RowCursor::resetActiveRow);
    connect(_provider, &CustomersProvider::changed, this, &CustomersScreen::render);
    connect(_cursor, &RowCursor::activeRowChanged, this, [this] {
        showActiveRow();
        revealActiveRow(_rows, _cursor->activeRow());
    });
    // Only a change of class rebuilds the page. build() stores the class it was made for, and this
    // comparison depends on it.
    new WindowSize(this, [this](QSize size) {
        if (widthClass(size.width()) != _builtWidthClass)
            build();
    });
    bindWithRowKeys(_cursor, {{PageActionKind::newItem, [this] { addCustomer(); }}}, this);
    followStoreSwitchesFromFirstStore(this, app.appState, [this] {
        // The rebuilt page starts with the emptied search.
        _provider->resetForStoreSwitch();
        build();
    });
    // The provider began its first load in its own constructor, before changed() was connected
    // here. The render at the end of build() is therefore what first shows that load.
    build();
}

void CustomersScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The rebuild is queued, so that the language event has passed through the present widgets
    // before build() deletes them.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &CustomersScreen::build, Qt::QueuedConnection);
}

// Makes the page from nothing and fills it. Deleting the old content leaves the members that point
// into it dangling, so each of them has to be set again before render() runs on the last line.
void CustomersScreen::build()
{
    const Translator &translator = *_app.translator;
    const int width = window() ? window()->width() : this->width();
    _builtWidthClass = widthClass(width);
    const bool wide = _builtWidthClass == 2;
    delete _content;

    const auto [scroll, page, column] = makeCentredPage(wide);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->setObjectName(QStringLiteral("customersPage"));

    auto *add = addButton(translator.tr(QStringLiteral("customers.add_new")),
                          QStringLiteral("customersAdd"));
    connect(add, &QPushButton::clicked, this, [this] { addCustomer(); });
    PageHeader::Options headerOptions;
    headerOptions.title = translator.tr(QStringLiteral("customers.title"));
    headerOptions.subtitle = translator.tr(QStringLiteral("customers.subtitle"));
    headerOptions.actions = add;
    headerOptions.onRefresh = [this]() -> QCoro::Task<void> { return _provider->refresh(); };
    auto *header = new PageHeader(translator, _app.api->cache(), std::move(headerOptions));
    column->addWidget(header);

    auto *stats = new QWidget;
    // The kind of layout chosen here is what renderStats() looks at later to decide how to place
    // the cards.
    _stats = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(stats)) : new QVBoxLayout(stats);
    _stats->setContentsMargins(0, 0, 0, 0);
    _stats->setSpacing(12);
    // The old cards went with the old content. Empty entries tell renderStats() to make new ones
    // instead of updating.
    _statCards = {};
    column->addWidget(stats);

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("customersPanel"));
    panel->setProperty("card", true);
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 12, 0, 12);
    panelColumn->setSpacing(8);
    // The field keeps what was typed when the page is rebuilt for another width or language.
    const QString typed = _provider->searchText();
    // The field's own debounce is zero because setSearch() already waits 400 ms before it loads; a
    // second delay would add to that one.
    _search = new SearchField(
        translator, {.initialValue = typed,
                     .hint = translator.tr(QStringLiteral("common.search")) + QStringLiteral("..."),
                     .debounce = std::chrono::milliseconds(0),
                     .height = 44});
    _search->setObjectName(QStringLiteral("customersSearch"));
    connect(_search, &SearchField::changed, _provider, &CustomersProvider::setSearch);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 0, 12, 0);
    searchRow->setSpacing(8);
    searchRow->addWidget(_search, 1);
    // Filter and export stand beside the search as the design draws them; the book offers neither
    // yet, so they do nothing.
    const struct
    {
        const char *name;
        char16_t icon;
        const char *label;
    } pills[] = {{"customersFilter", AppIcons::filterList, "common.filter"},
                 {"customersExport", AppIcons::fileDownload, "common.export"}};
    for (const auto &each : pills) {
        const QString label = translator.tr(QString::fromLatin1(each.label));
        // Below Breakpoints::medium the button shows its icon alone. The accessible name set below
        // keeps the label for screen readers in both cases.
        auto *pill = new QPushButton(IconView::toIcon(each.icon, 18, QColor(AppColors::text)),
                                     width >= Breakpoints::medium ? label.toUpper() : QString());
        pill->setObjectName(QString::fromLatin1(each.name));
        pill->setAccessibleName(label);
        pill->setProperty("variant", QStringLiteral("pill"));
        pill->setFixedHeight(44);
        searchRow->addWidget(pill);
    }
    panelColumn->addLayout(searchRow);
    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    panelColumn->addWidget(rule);
    auto *list = new QWidget;
    _list = new QVBoxLayout(list);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(0);
    // The rows and rules were deleted with the old content, so their lists are emptied. _standIn
    // has to be null as well, or renderList() would call hide() on a deleted widget. _rowsShown
    // starts as true because new rows are not hidden when they are made.
    _rows.clear();
    _rules.clear();
    _rowsShown = true;
    _standIn = nullptr;
    panelColumn->addWidget(list);

    _footer = new QWidget;
    auto *footerRow = new QHBoxLayout(_footer);
    footerRow->setContentsMargins(16, 4, 16, 0);
    _caption = plainLabel(QString(), QStringLiteral("customersCaption"));
    _caption->setProperty("muted", true);
    _pager = new PaginationBar(translator, PaginationBar::Style::counted);
    _pager->setObjectName(QStringLiteral("customersPager"));
    connect(_pager, &PaginationBar::pageChangeRequested, _provider, &CustomersProvider::setPage);
    footerRow->addWidget(_caption, 1);
    footerRow->addWidget(_pager);
    panelColumn->addWidget(_footer);
    column->addWidget(panel);
    column->addStretch();

    // _content is the outermost widget, around the scroll area, so that deleting it in the next
    // build() takes the whole page along.
    _content = pullToRefreshWhenNarrow(
        _app.api->cache(), [this]() -> QCoro::Task<void> { return _provider->refresh(); }, scroll);
    layout()->addWidget(_content);
    render();
}

void CustomersScreen::render()
{
    renderStats();
    renderList();
    renderFooter();
}

// Works out the three cards' contents and either updates the present cards or makes and places
// them. The order total, due, owing is shared by `options`, `names` and _statCards, and the three
// have to change together.
void CustomersScreen::renderStats()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    // Before the first answer and after a store switch there are no figures. They then read as
    // zeros, which gives the owing card its emerald look.
    const CustomerStats stats = _provider->stats().value_or(CustomerStats{});
    const bool owing = stats.customersWithDue > 0;
    StatCard::Options owingOptions = statOptions(
        owing ? AppIcons::warningAmber : AppIcons::checkCircle,
        owing ? StatTone::rose : StatTone::emerald, translator.tr(QStringLiteral("customers.due")),
        formatNumber(double(stats.customersWithDue), format),
        translator.tr(owing ? QStringLiteral("customers.badgeActionRequired")
                            : QStringLiteral("customers.badgeAllClear")));
    // With 3 of 40 customers owing, the card reads 3 with the unit "/ 40", its meter stands at 3
    // of 40 and its tone is rose.
    owingOptions.unit = QStringLiteral("/ ") + formatNumber(double(stats.totalCustomers), format);
    owingOptions.meterValue = int(stats.customersWithDue);
    owingOptions.meterMax = int(stats.totalCustomers);
    owingOptions.tintValue = true;
    std::array<StatCard::Options, 3> options{
        statOptions(AppIcons::group, StatTone::blue,
                    translator.tr(QStringLiteral("customers.total_customers")),
                    formatNumber(double(stats.totalCustomers), format),
                    translator.tr(QStringLiteral("customers.badgeDirectory"))),
        statOptions(AppIcons::accountBalanceWallet, StatTone::emerald,
                    translator.tr(QStringLiteral("customers.total_baki")),
                    formatTotal(stats.totalDue, format),
                    translator.tr(QStringLiteral("customers.badgeReceivables"))),
        std::move(owingOptions)};
    // The cards stay: a reload changes their figures in place.
    if (_statCards.front()) {
        for (std::size_t card = 0; card < options.size(); ++card)
            _statCards.at(card)->setOptions(std::move(options.at(card)));
        return;
    }
    const QString names[] = {QStringLiteral("customersStatTotal"),
                             QStringLiteral("customersStatDue"),
                             QStringLiteral("customersStatOwing")};
    for (std::size_t card = 0; card < options.size(); ++card) {
        _statCards.at(card) = new StatCard(std::move(options.at(card)));
        _statCards.at(card)->setObjectName(names[card]);
    }
    auto [all, due, withDue] = _statCards;
    // A wide page has the three cards in one row. Otherwise the first two share a row and the
    // owing card takes the full width below them.
    if (qobject_cast<QHBoxLayout *>(_stats)) {
        _stats->addWidget(all, 1);
        _stats->addWidget(due, 1);
        _stats->addWidget(withDue, 1);
        return;
    }
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(all, 1);
    pair->addWidget(due, 1);
    _stats->addLayout(pair);
    _stats->addWidget(withDue);
}

void CustomersScreen::renderList()
{
    if (_standIn) {
        _standIn->hide();
        _standIn->deleteLater();
    }
    _standIn = listStandIn();
    // This comes before showRows(), so that _rowsShown is already true when makeRows() adds
    // visible rows.
    showRowWidgets(!_standIn);
    if (_standIn) {
        _list->addWidget(_standIn);
        return;
    }
    showRows();
}

// Chooses what takes the place of the rows, or null when the rows themselves should be seen.
// Loading and failure come first, then a search without matches, then a book without customers.
// renderList() puts the result into the list layout, which gives it its parent.
QWidget *CustomersScreen::listStandIn()
{
    const Translator &translator = *_app.translator;
    const CustomersProvider &state = *_provider;
    // A failure counts only while no customers are held. After a failed reload the earlier page
    // stays on screen.
    if (QWidget *stand =
            makeLoadStateWidget(translator, {.loading = state.loading(),
                                             .failed = state.error() && state.customers().isEmpty(),
                                             .errorText = state.error(),
                                             .onRetry = [this] { _provider->fetch(); }})) {
        return stand;
    }
    if (!state.customers().isEmpty())
        return nullptr;
    // The test is on the search in force and not on the typed text, since the list on screen
    // answers the former.
    if (state.isSearching()) {
        auto *none = plainLabel(translator.tr(QStringLiteral("customers.noMatches")),
                                QStringLiteral("customersNoMatches"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(120);
        none->setProperty("muted", true);
        return none;
    }
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("customersEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 32, 16, 32);
    column->setAlignment(Qt::AlignHCenter);
    column->addWidget(new IconView(AppIcons::group, 40, QColor(AppColors::primary)), 0,
                      Qt::AlignHCenter);
    auto *title = plainLabel(translator.tr(QStringLiteral("customers.empty_title")),
                             QStringLiteral("customersEmptyTitle"));
    auto *text = plainLabel(translator.tr(QStringLiteral("customers.empty_desc")),
                            QStringLiteral("customersEmptyText"));
    text->setProperty("muted", true);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *add = addButton(translator.tr(QStringLiteral("customers.add_new")),
                          QStringLiteral("customersEmptyAdd"));
    connect(add, &QPushButton::clicked, this, [this] { addCustomer(); });
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(text);
    column->addWidget(add, 0, Qt::AlignHCenter);
    return empty;
}

// Puts the provider's customers into the rows, keeping the widgets where it can.
void CustomersScreen::showRows()
{
    const QList<Customer> &customers = _provider->customers();
    // The rows are kept when the ids match in number and order. Against rows A, B, C, a new list
    // A, B, C updates them in place, while A, C, B or A, B makes them anew.
    const bool sameRows =
        std::ranges::equal(customers, _rows, [](const Customer &customer, const CustomerRow *row) {
            return row->customer().id == customer.id;
        });
    if (sameRows) {
        for (qsizetype row = 0; row < customers.size(); ++row)
            _rows.at(row)->setCustomer(customers.at(row));
    } else {
        makeRows();
    }
    // Needed on both paths, because rows just made have not yet been told which of them is active.
    showActiveRow();
}

// Replaces the rows and the lines between them. The two lists are emptied together with the
// layout, since their pointers lead to the widgets that clearLayout() removes.
void CustomersScreen::makeRows()
{
    clearLayout(_list);
    _rows.clear();
    _rules.clear();
    const bool wide = _builtWidthClass == 2;
    for (const Customer &customer : _provider->customers()) {
        // The callbacks take the customer as an argument instead of capturing the loop's
        // reference, which points into a list that the next load replaces.
        auto *line = new CustomerRow(
            customer, *_app.translator, *_app.format, wide,
            {.open = [this](const Customer &shown) { openCustomer(shown.id); },
             .receivePayment = [this](const Customer &shown) { receivePayment(shown); },
             .remind = [this](const Customer &shown) { remind(shown); }});
        // A line goes before each row but the first, so 20 rows get 19 lines and none stands at
        // either end.
        if (!_rows.isEmpty()) {
            auto *rule = new QFrame;
            rule->setProperty("rule", true);
            rule->setFixedHeight(1);
            _list->addWidget(rule);
            _rules.append(rule);
        }
        _list->addWidget(line);
        _rows.append(line);
    }
}

void CustomersScreen::showRowWidgets(bool shown)
{
    if (_rowsShown == shown)
        return;
    // The flag is stored before the return for an empty list, so that it is right for the rows
    // made next.
    _rowsShown = shown;
    if (_rows.isEmpty())
        return;
    // Each row shown in a shown list would lay the whole list out again: the list is shown once.
    QWidget *list = _list->parentWidget();
    list->hide();
    for (CustomerRow *row : std::as_const(_rows))
        row->setVisible(shown);
    for (QFrame *rule : std::as_const(_rules))
        rule->setVisible(shown);
    list->show();
}

// Marks the cursor's row and unmarks the others. With no active row the empty optional equals no
// index, so every mark is taken away.
void CustomersScreen::showActiveRow()
{
    const std::optional<int> active = _cursor->activeRow();
    for (qsizetype row = 0; row < _rows.size(); ++row)
        _rows.at(row)->setActive(active == row);
}

void CustomersScreen::renderFooter()
{
    const CustomersProvider &state = *_provider;
    // The caption and the pager describe rows on screen, so they are hidden during a load and when
    // there are no customers.
    const bool shown = !state.loading() && !state.customers().isEmpty();
    _footer->setVisible(shown);
    if (!shown)
        return;
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    // Passing the five texts in one arg() call fills the places in a single pass, so a percent
    // sign inside a translation is not taken for another place. With 20 customers held out of 57,
    // the two numbers are 20 and 57.
    _caption->setText(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(translator.tr(QStringLiteral("common.showing")).toUpper(),
                               formatNumber(double(state.customers().size()), format),
                               translator.tr(QStringLiteral("common.of")).toUpper(),
                               formatNumber(double(state.total()), format),
                               translator.tr(QStringLiteral("customers.title")).toUpper()));
    _pager->setPages(state.page(), state.totalPages());
    _pager->setBusy(state.loading());
}

// Opens the row that the cursor names. The number is checked against the customers held now,
// because the list can change between two key presses.
void CustomersScreen::openRow(int row)
{
    if (row >= 0 && row < _provider->customers().size())
        openCustomer(_provider->customers().at(row).id);
}

// Both a click on a row and the cursor end here. Encoding keeps the id within one segment of the
// path.
void CustomersScreen::openCustomer(const QString &id)
{
    const QString target = QStringLiteral("/customers/") + encodePathSegment(id);
    ReturnToNavigation::goWithReturn(_router, target);
}

// Sends a reminder with the customer's present due through WhatsApp. The store name stays empty
// when no store has the active id, and the country stays unset when nobody is signed in.
void CustomersScreen::remind(const Customer &customer)
{
    const AuthProvider &auth = *_app.auth;
    QString storeName;
    for (const StoreInfo &store : auth.stores()) {
        if (store.id == auth.activeStoreId()) {
            storeName = store.name;
            break;
        }
    }
    const QString message =
        reminderMessage(customer.name, *_app.format, storeName, customer.totalDue);
    const std::optional<QString> country = auth.user() ? auth.user()->country : std::nullopt;
    openWhatsApp(_app.urlLauncher, country, message, customer.phone);
}

QCoro::Task<> CustomersScreen::addCustomer()
{
    QPointer<CustomersScreen> self(this);
    // An empty optional stands for a new customer; the detail screen passes the one to be changed.
    // It lives in the coroutine, so it outlasts the wait for the dialog.
    const std::optional<Customer> none;
    const bool saved = co_await showCustomerFormDialog(this, _app, none);
    // `self` is tested first, because the screen may be gone by the time the dialog is answered. A
    // cancelled dialog causes no load.
    if (self && saved)
        co_await _provider->refresh();
}

// Takes the customer by value, because the coroutine goes on after the row's callback has
// returned, and a load meanwhile may replace the list that the original came from.
QCoro::Task<> CustomersScreen::receivePayment(Customer customer)
{
    QPointer<CustomersScreen> self(this);
    const std::optional<Customer> chosen = customer;
    const bool paid = co_await showReceivePaymentSheet(this, _app, chosen);
    if (self && paid)
        co_await _provider->refresh();
}

} // namespace corvanta
