/*
 * Shows the shop's suppliers as a searchable column of cards under three figures, and leads from a
 * card to the supplier's page or a phone call. SupplierBookProvider holds the data and announces
 * changes; render() then copies the visible suppliers into an item model that the list, the tap
 * handlers and the keyboard cursor share. build() makes the widgets and runs again on a language
 * change, while render() refreshes what they show, so build() has to come first. The provider,
 * model and cursor belong to the screen itself and outlive each rebuild.
 */
#include "features/purchases/screens/suppliers_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/platform/url_launcher.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_table_column.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/window_size.h"
#include "features/purchases/providers/supplier_book_provider.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/utils/tel_link.h"
#include "features/purchases/widgets/purchase_rows.h"
#include "features/purchases/widgets/supplier_form_dialog.h"
#include "features/purchases/widgets/supplier_row_delegate.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <limits>

namespace corvanta {

// The order of the body matters: the window size is there before build(), whose render() reads the
// width, and the load comes last, when the widgets that render() writes to exist.
SuppliersScreen::SuppliersScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _book(new SupplierBookProvider(*app.api, *app.translator, this))
    , _rows(new QStandardItemModel(this))
    , _cursor(new RowCursor([this] { return _rows->rowCount(); }, [this](int row) { openRow(row); },
                            this))
{
    setObjectName(QStringLiteral("suppliersScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The rows shown change with every load and every search.
    connect(_book, &SupplierBookProvider::changed, _cursor, &RowCursor::resetActiveRow);
    // Qt calls slots in the order they were connected, so the cursor drops its active row before
    // render() changes the rows under it.
    connect(_book, &SupplierBookProvider::changed, this, &SuppliersScreen::render);
    bindKeys();
    connect(_cursor, &RowCursor::activeRowChanged, this, &SuppliersScreen::bindKeys);
    // The figures and the last purchase dates differ between a desk and a phone.
    _windowSize = new WindowSize(this, [this](QSize size) {
        // Only crossing the breakpoint draws again; a resize that stays on one side of it changes
        // nothing here.
        if ((size.width() >= Breakpoints::wide) != _wasWide) {
            _wasWide = size.width() >= Breakpoints::wide;
            render();
        }
    });
    // Read before build() so that the first resize is compared with the width the page was drawn
    // for.
    _wasWide = _windowSize->width() >= Breakpoints::wide;
    build();
    followStoreSwitches(this, app.appState, [this] { followStore(); });
    // A QCoro task starts at once and runs on after the returned object is dropped. Nothing waits
    // here; the outcome reaches the page through the changed signal.
    _book->load();
}

// Runs at the start and again whenever the active row changes, taking the cursor's row actions
// afresh each time. The first call creates the binding, later calls replace its whole map, so an
// action left out of the map here is gone from the page.
void SuppliersScreen::bindKeys()
{
    const RowActions rows = _cursor->rowActions();
    PageActionMap map{{PageActionKind::rowDown, rows.rowDown},
                      {PageActionKind::rowUp, rows.rowUp},
                      {PageActionKind::rowOpen, rows.rowOpen}};
    if (mayRecordPurchases(_app))
        map[PageActionKind::newItem] = [this] { addSupplier(); };
    if (_keys)
        _keys->setActions(std::move(map));
    else
        _keys = new PageActionBinding(std::move(map), this);
}

void SuppliersScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Queued because build() deletes the content widget and everything in it, which must not
    // happen while the event is still being delivered. The call is dropped if the screen is
    // destroyed first.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &SuppliersScreen::build, Qt::QueuedConnection);
}

// Touches only the provider. The widgets stay, and are drawn again when the provider reports a
// change.
void SuppliersScreen::followStore()
{
    _book->resetForStoreSwitch();
}

void SuppliersScreen::build()
{
    delete _content;
    // The old widgets went with the content, so the pointers render() would follow must be cleared
    // before it runs at the end of this method.
    _bodyState = nullptr;
    _statCards = {};
    // Empty equals neither true nor false, so the next renderStats() creates cards instead of
    // updating deleted ones.
    _statsWide.reset();
    const Translator &translator = *_app.translator;
    const CentredPage frame =
        makeCentredPage({.margins = QMargins(24, 16, 24, 16), .spacing = 12, .fitsViewport = true});
    frame.scroll->setObjectName(QStringLiteral("suppliersScroll"));
    // Pulled down, the book is read again from the server under the rows, as the header's refresh
    // reads it.
    _content = new AppRefreshIndicator(
        _app.api->cache(), [this]() -> QCoro::Task<void> { return _book->load(); }, frame.scroll);
    layout()->addWidget(_content);
    _column = frame.column;

    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("nav.suppliers"));
    header.subtitle = translator.tr(QStringLiteral("suppliers.desc"));
    // Null when the user may not record purchases.
    header.actions = addButton(QStringLiteral("suppliersAdd"));
    header.onRefresh = [this] { return _book->load(); };
    _column->addWidget(new PageHeader(translator, _app.api->cache(), header));

    _stats = new QWidget;
    // With the width hint ignored, the cards' own widths cannot force the page wider than its
    // window.
    _stats->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *stats = new QGridLayout(_stats);
    stats->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_stats);

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("suppliersPanel"));
    panel->setProperty("purchaseCard", true);
    _panel = new QVBoxLayout(panel);
    _panel->setContentsMargins(12, 12, 12, 12);
    _panel->setSpacing(10);
    SearchField::Options searchOptions;
    // The provider keeps the search text, so a rebuild after a language change shows the same
    // words over the same filtered rows.
    searchOptions.initialValue = _book->search();
    searchOptions.hint = translator.tr(QStringLiteral("suppliers.search"));
    // The book is in memory: every keystroke filters it at once.
    searchOptions.debounce = std::chrono::milliseconds(0);
    searchOptions.clearable = false;
    auto *search = new SearchField(translator, searchOptions);
    search->setObjectName(QStringLiteral("suppliersSearch"));
    connect(search, &SearchField::changed, _book, &SupplierBookProvider::setSearch);
    _panel->addWidget(search);
    auto *hairline = new QFrame;
    hairline->setProperty("rule", true);
    hairline->setFixedHeight(1);
    _panel->addWidget(hairline);

    auto *rows = new SupplierRowDelegate(translator.tr(QStringLiteral("suppliers.call")), _content);
    connect(rows, &SupplierRowDelegate::opened, this, &SuppliersScreen::openRow);
    connect(rows, &SupplierRowDelegate::called, this, &SuppliersScreen::callRow);
    // The book is a column of cards at every width; its table form is never shown.
    _list = new ResponsiveTableOrCards(
        _rows, {.columns = {{translator.tr(QStringLiteral("suppliers.name")), 1, false}},
                .breakpoint = std::numeric_limits<int>::max(),
                .cardDelegate = rows});
    _list->setRowCursor(_cursor);
    _panel->addWidget(_list, 1);
    _column->addWidget(panel, 1);
    // Fills the new widgets from what the provider already holds, so a rebuild needs no load.
    render();
}

// Returns null when the user may not record purchases, and callers must allow for that. The header
// and the empty page each ask for a button of their own, hence the object name as a parameter.
QPushButton *SuppliersScreen::addButton(const QString &objectName)
{
    if (!mayRecordPurchases(_app))
        return nullptr;
    auto *add = new QPushButton(_app.translator->tr(QStringLiteral("suppliers.add")));
    add->setObjectName(objectName);
    add->setIcon(IconView::toIcon(AppIcons::add, 18, QColor(AppColors::onPrimary)));
    connect(add, &QPushButton::clicked, this, [this] { addSupplier(); });
    return add;
}

// Works out all three cards first, then either updates the existing ones or, when the width class
// changed or build() cleared it, lays out new ones.
void SuppliersScreen::renderStats()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const bool wide = _windowSize->width() >= Breakpoints::wide;
    const int count = _book->supplierCount();
    const double owed = _book->totalOwed();
    const int withDue = _book->suppliersWithDue();
    StatCard::Options all;
    all.icon = AppIcons::localShipping;
    all.tone = StatTone::teal;
    all.label = translator.tr(QStringLiteral("suppliers.totalSuppliers"));
    all.value = formatNumber(count, format);
    all.tag = translator.tr(QStringLiteral("customers.badgeDirectory"));
    StatCard::Options total;
    total.icon = AppIcons::payments;
    total.tone = owed > 0 ? StatTone::rose : StatTone::slate;
    total.tintValue = owed > 0;
    total.label = translator.tr(QStringLiteral("suppliers.totalOwed"));
    total.value = formatTotal(owed, format);
    total.tag = translator.tr(QStringLiteral("suppliers.badgePayables"));
    StatCard::Options due;
    due.icon = withDue > 0 ? AppIcons::warningAmber : AppIcons::checkCircle;
    due.tone = withDue > 0 ? StatTone::rose : StatTone::emerald;
    due.tintValue = true;
    due.label = translator.tr(QStringLiteral("suppliers.withDue"));
    // With 3 of 12 suppliers owed, this reads "3 / 12" in rose and the meter stands at 3 of 12;
    // with none owed it reads "0 / 12" in emerald.
    due.value = formatNumber(withDue, format) + QStringLiteral(" / ") + formatNumber(count, format);
    due.tag = translator.tr(withDue > 0 ? QStringLiteral("suppliers.badgeToPay")
                                        : QStringLiteral("customers.badgeAllClear"));
    due.meterValue = withDue;
    due.meterMax = count;
    std::array<StatCard::Options, 3> options{std::move(all), std::move(total), std::move(due)};
    // The cards stay while their places do: a reload changes their figures in place.
    if (_statsWide == wide) {
        for (std::size_t card = 0; card < options.size(); ++card)
            _statCards.at(card)->setOptions(std::move(options.at(card)));
        return;
    }
    // Deleting a card also takes it out of the grid, which leaves the cells free for the new
    // arrangement. The old pointers in _statCards are overwritten just below.
    qDeleteAll(_stats->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    _statsWide = wide;
    // The cast holds because build() gives _stats a QGridLayout and nothing here replaces it.
    auto *grid = static_cast<QGridLayout *>(_stats->layout());
    const QString names[] = {QStringLiteral("statSuppliers"), QStringLiteral("statOwed"),
                             QStringLiteral("statWithDue")};
    for (std::size_t card = 0; card < options.size(); ++card) {
        _statCards.at(card) = new StatCard(std::move(options.at(card)));
        _statCards.at(card)->setObjectName(names[card]);
    }
    grid->addWidget(_statCards[0], 0, 0);
    grid->addWidget(_statCards[1], 0, 1);
    // A wide page has the three cards in one row; otherwise the third goes below and spans both
    // columns.
    if (wide)
        grid->addWidget(_statCards[2], 0, 2);
    else
        grid->addWidget(_statCards[2], 1, 0, 1, 2);
}

// A supplier with 4 purchases gets the count alone on a narrow page, and the count, a dot and the
// last purchase date on a wide one. Without a last purchase the date part is left out at either
// width.
QString SuppliersScreen::detailLine(const Supplier &supplier, bool wide) const
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    QString line =
        supplier.purchaseCount < 1
            ? translator.tr(QStringLiteral("suppliers.noPurchases"))
            : translator.trParams(QStringLiteral("suppliers.purchaseCount"),
                                  {{QStringLiteral("count"),
                                    formatNumber(double(supplier.purchaseCount), format)}});
    if (wide && supplier.lastPurchaseAt) {
        // A timestamp that cannot be parsed is replaced by the current time in the purchase time
        // zone.
        const Instant at = parseShopTimestamp(*supplier.lastPurchaseAt)
                               .value_or(localNow(*_app.clock, purchaseTimeZone(_app)));
        line += QStringLiteral("  ·  ") +
                translator.trParams(
                    QStringLiteral("suppliers.lastPurchase"),
                    {{QStringLiteral("date"), formatShopDateOnly(at, format.language)}});
    }
    return line;
}

// Writes everything the card delegate draws into the item's roles, for new and existing items
// alike, so a role added here reaches both paths of render().
void SuppliersScreen::describe(QStandardItem &item, const Supplier &supplier, bool wide) const
{
    const Translator &translator = *_app.translator;
    const bool owes = supplier.outstanding > 0;
    item.setText(supplier.name);
    // The supplier's id, despite the role's name. render() compares rows by it and openRow()
    // builds the address from it.
    item.setData(supplier.id, kPurchaseIdRole);
    item.setData(supplier.phone.value_or(QString()).trimmed(), kSupplierPhoneRole);
    item.setData(detailLine(supplier, wide), kSupplierDetailRole);
    // Only an amount above zero counts as owed; zero or less gets the settled tag, and the amount
    // is still written.
    item.setData(owes, kSupplierOwesRole);
    item.setData(owes ? translator.tr(QStringLiteral("suppliers.owed")).toUpper()
                      : translator.tr(QStringLiteral("suppliers.settled")),
                 kSupplierTagRole);
    item.setData(formatTotal(supplier.outstanding, *_app.format), kSupplierAmountRole);
}

// Safe to repeat at any time after build(): it reads the provider's current state and brings the
// figures, the rows and the message in place of the list into line with it.
void SuppliersScreen::render()
{
    const Translator &translator = *_app.translator;
    renderStats();
    const bool wide = _windowSize->width() >= Breakpoints::wide;
    const QList<Supplier> visible = _book->visible();
    // Rows count as the same only with equal ids in equal order. Going from A, B, C to A, C, B
    // fails at the second row and refills the model, while A, B, C with new debts is updated in
    // place.
    bool sameRows = visible.size() == _rows->rowCount();
    for (int row = 0; sameRows && row < visible.size(); ++row)
        sameRows = _rows->item(row)->data(kPurchaseIdRole).toString() == visible.at(row).id;
    if (sameRows) {
        // A reload that keeps the rows changes what differs in them, and the view repaints those.
        for (int row = 0; row < visible.size(); ++row)
            describe(*_rows->item(row), visible.at(row), wide);
    } else {
        // Clearing deletes the old items; the model takes ownership of each new one when it is
        // appended.
        _rows->clear();
        for (const Supplier &supplier : visible) {
            auto *item = new QStandardItem;
            describe(*item, supplier, wide);
            _rows->appendRow(item);
        }
    }
    if (_bodyState) {
        // Its retry button may be telling of the tap right now.
        _bodyState->hide();
        // Deletion waits for the event loop, so the widget is hidden first and does not show
        // beside its successor.
        _bodyState->deleteLater();
        _bodyState = nullptr;
    }
    const bool searching = !_book->search().trimmed().isEmpty();
    // Loading takes over the page only while no suppliers are held; a reload leaves the present
    // rows in view.
    const bool loading = _book->loading() && _book->suppliers().isEmpty();
    // The empty-book page is left for one case: nothing loading, no error, no rows and no search.
    // A search without matches goes through the first branch and gets the "no matches" text
    // instead.
    if (loading || _book->error() || _rows->rowCount() > 0 || searching) {
        _bodyState = makeLoadStateWidget(
            translator, {.loading = loading,
                         .failed = _book->error().has_value(),
                         .errorText = _book->error(),
                         .onRetry = [this] { _book->retry(); },
                         .empty = _rows->rowCount() == 0,
                         .emptyText = translator.tr(QStringLiteral("suppliers.noMatches"))});
    } else {
        _bodyState = emptyBook();
    }
    // The list shows only when makeLoadStateWidget() returned null, since emptyBook() always
    // returns a widget.
    _list->setVisible(!_bodyState);
    if (_bodyState) {
        _bodyState->setObjectName(QStringLiteral("suppliersBodyState"));
        _panel->addWidget(_bodyState, 1);
    }
}

// The returned widget has no parent yet; render() gives it one by adding it to the panel.
QWidget *SuppliersScreen::emptyBook()
{
    const Translator &translator = *_app.translator;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(8);
    column->setAlignment(Qt::AlignHCenter);
    auto *icon = new IconView(AppIcons::localShipping, 28, QColor(AppColors::teal));
    QColor tint(AppColors::teal);
    tint.setAlphaF(0.1f);
    icon->setBadge({tint, 56, 16});
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(translator.tr(QStringLiteral("suppliers.empty")));
    title->setObjectName(QStringLiteral("suppliersEmptyTitle"));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto *text = new QLabel(translator.tr(QStringLiteral("suppliers.emptyDesc")));
    text->setProperty("muted", true);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    if (QPushButton *add = addButton(QStringLiteral("suppliersEmptyAdd")))
        column->addWidget(add, 0, Qt::AlignHCenter);
    return box;
}

// Does nothing when the number yields no link or the app has no launcher.
void SuppliersScreen::callRow(int row)
{
    const QString phone = _rows->index(row, 0).data(kSupplierPhoneRole).toString();
    if (const std::optional<QUrl> tel = telLink(phone); tel && _app.urlLauncher)
        _app.urlLauncher->openUrl(*tel);
}

// Reached both by a tap on a card and by the keyboard cursor. A supplier with id "s7" opens
// "/suppliers/s7".
void SuppliersScreen::openRow(int row)
{
    const QModelIndex index = _rows->index(row, 0);
    // A row outside the model gives an invalid index, and without this check the address would end
    // with no id.
    if (!index.isValid())
        return;
    const QString target = QStringLiteral("/suppliers/") + index.data(kPurchaseIdRole).toString();
    ReturnToNavigation::goWithReturn(_router, target);
}

// Callers drop the returned task, and the coroutine carries on while the dialog is open.
QCoro::Task<> SuppliersScreen::addSupplier()
{
    // The screen can be destroyed while the dialog is awaited. The pointer then turns null and is
    // tested before any member is used again.
    QPointer self(this);
    const std::optional<Supplier> none;
    const std::optional<Supplier> added = co_await SupplierFormDialog::show(this, _app, none);
    // No supplier comes back when none was added, and the page stays where it is.
    if (!self || !added)
        co_return;
    const QString target = QStringLiteral("/suppliers/") + added->id;
    _router.go(target);
}

} // namespace corvanta
