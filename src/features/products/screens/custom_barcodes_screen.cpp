/*
 * Shows a searchable, paged list of custom barcodes and opens a print dialog for a row's sticker.
 * The provider holds the search text, the page and the last answer; widgets send it changes, and
 * its changed signal leads to render(), which fills the model and picks one of four states in a
 * stacked widget. build() makes the whole widget tree and runs again when the window width crosses
 * a breakpoint, while provider and model live on. A new store generation makes checkStore() reset
 * the provider.
 */
#include "features/products/screens/custom_barcodes_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/providers/app_state_provider.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/search_field.h"
#include "core/widgets/window_size.h"
#include "features/products/providers/custom_barcodes_provider.h"
#include "features/products/widgets/custom_barcode_delegates.h"
#include "features/products/widgets/custom_barcodes_model.h"
#include "features/products/widgets/print_sticker_dialog.h"
#include "features/products/widgets/sticker_button_delegate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Fire-and-forget: nothing the dialog throws may vanish.
QCoro::Task<> reportFailures(QCoro::Task<> task)
{
    // The task is a by-value parameter, so the coroutine frame keeps it until the dialog is done.
    // Awaiting it rethrows what it threw, which lets one catch cover the whole life of the dialog.
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("custom barcodes sticker"));
    }
}

QCoro::Task<void> fetchIfOpen(QPointer<CustomBarcodesProvider> provider)
{
    // Tested when the refresh is asked for, as the header, pull and retry callbacks hold just a
    // guarded pointer. A null pointer gives a task that completes without a request.
    if (provider)
        co_await provider->fetch();
}

} // namespace

CustomBarcodesScreen::CustomBarcodesScreen(AppContext &app, Router *router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new CustomBarcodesProvider(*app.api, *app.translator, this))
    , _model(new CustomBarcodesModel(*app.translator, currencySymbol(app.format->currency), this))
{
    setObjectName(QStringLiteral("customBarcodesScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Resizes within one form change nothing here. The comparison is with _form, which build()
    // sets, so there is one rebuild per crossing.
    auto *window = new WindowSize(this, [this](QSize size) {
        if (formOf(size.width()) != _form)
            build(size.width());
    });
    connect(_provider, &CustomBarcodesProvider::changed, this, &CustomBarcodesScreen::render);
    connect(app.appState, &AppStateProvider::changed, this, &CustomBarcodesScreen::checkStore);
    // render() uses the widgets that build() makes, so the first build must come before anything
    // that can emit changed. build() in turn adds to the outer layout set above.
    build(window->width());
    // Called by hand once, because the signal tells of later changes, not of a store switch that
    // happened before this screen was made.
    checkStore();
}

int CustomBarcodesScreen::formOf(int windowWidth)
{
    // Tested from the widest down. With the header's 768 and 1024, a width of 700 gives 0, 800
    // gives 1 and 1024 itself gives 2.
    return windowWidth >= Breakpoints::large ? 2 : windowWidth >= Breakpoints::wide ? 1 : 0;
}

void CustomBarcodesScreen::build(int windowWidth)
{
    const Translator &translator = *_app.translator;
    _form = formOf(windowWidth);
    QWidget *old = _content;

    const auto [scroll, page, column] = makeCentredPage(windowWidth >= Breakpoints::wide);
    page->setObjectName(QStringLiteral("customBarcodesPage"));
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("barcode.pageTitle"));
    header.subtitle = translator.tr(QStringLiteral("barcode.pageDesc"));
    QPointer provider(_provider);
    header.onRefresh = [provider] { return fetchIfOpen(provider); };
    column->addWidget(new PageHeader(translator, _app.api->cache(), std::move(header)));

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("customBarcodesCard"));
    card->setProperty("card", true);
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->setSpacing(12);
    // The text comes from the provider, so a rebuild in the middle of a search shows the same
    // words again.
    auto *search =
        new SearchField(translator, {.initialValue = _provider->search(),
                                     .hint = translator.tr(QStringLiteral("common.search")),
                                     .height = 52});
    search->setObjectName(QStringLiteral("customBarcodesSearch"));
    connect(search, &SearchField::changed, _provider, &CustomBarcodesProvider::setSearch);
    inside->addWidget(search);
    _body = new QStackedWidget;
    _loading =
        new PageLoader(translator, {.label = translator.tr(QStringLiteral("product.loading"))});
    _errorSlot = new QWidget;
    new QVBoxLayout(_errorSlot);
    _list = buildList();
    _empty = buildEmptyState();
    for (QWidget *state : {_loading, _errorSlot, _list, _empty})
        _body->addWidget(state);
    inside->addWidget(_body, 1);
    _pagination = new PaginationBar(translator);
    connect(_pagination, &PaginationBar::pageChangeRequested, _provider,
            &CustomBarcodesProvider::setPage);
    inside->addWidget(_pagination);
    column->addWidget(card, 1);

    // A finger pulls the list to reload it where there is no refresh button.
    _content = refreshableWhenNarrow(
        windowWidth, _app.api->cache(), [provider] { return fetchIfOpen(provider); }, scroll);
    layout()->addWidget(_content);
    if (old) {
        // Hidden widgets take no room in a layout, so the new tree has the space at once, while
        // the deletion waits for the event loop.
        old->hide();
        old->deleteLater();
    }
    // A rebuild is not a change in the provider, so the new widgets are filled here from what it
    // already holds.
    render();
}

QWidget *CustomBarcodesScreen::buildList()
{
    const Translator &translator = *_app.translator;
    // Made before the list, which wants it in its options, so it has no parent yet. The list
    // becomes its parent below, and both go together when the page is rebuilt.
    auto *cards = new CustomBarcodeCardDelegate(*_model, translator);
    auto *list = new ResponsiveTableOrCards(
        _model, {.columns = {{translator.tr(QStringLiteral("product.name")), 3, false},
                             {translator.tr(QStringLiteral("product.barcode")), 2, false},
                             {translator.tr(QStringLiteral("barcode.label")), 2, false},
                             {translator.tr(QStringLiteral("product.sellingPrice")), 2, true},
                             {translator.tr(QStringLiteral("common.actions")), 2, true}},
                 .breakpoint = Breakpoints::wide,
                 .cardDelegate = cards});
    cards->setParent(list);
    list->setObjectName(QStringLiteral("customBarcodesList"));
    list->setColumnDelegate(0, new CustomBarcodeNameDelegate(translator, list));
    auto *sticker = new StickerButtonDelegate(list);
    // Column 4 is the last of the five above, the actions; reordering the columns means changing
    // this index and the 0 for the name.
    list->setColumnDelegate(4, sticker);
    connect(sticker, &StickerButtonDelegate::triggered, this, &CustomBarcodesScreen::openSticker);
    connect(cards, &CustomBarcodeCardDelegate::triggered, this, &CustomBarcodesScreen::openSticker);
    return list;
}

QWidget *CustomBarcodesScreen::buildEmptyState()
{
    const Translator &translator = *_app.translator;
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("customBarcodesEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(new IconView(AppIcons::inventory, 56, QColor(AppColors::faint)), 0,
                      Qt::AlignHCenter);
    auto *title = new QLabel(translator.tr(QStringLiteral("common.noData")));
    title->setObjectName(QStringLiteral("customBarcodesEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *text = new QLabel(translator.tr(QStringLiteral("barcode.noDataDesc")));
    text->setObjectName(QStringLiteral("customBarcodesEmptyText"));
    text->setProperty("muted", true);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setMaximumWidth(320);
    // Centred at its full width, so that it wraps at 320 rather than at its shortest.
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(text, 1);
    centred->addStretch();
    column->addLayout(centred);
    column->addStretch(1);
    return empty;
}

void CustomBarcodesScreen::render()
{
    const auto &page = _provider->lastPage();
    const bool hasRows = page && !page->items.isEmpty();
    _model->setRows(hasRows ? page->items : QList<CustomBarcodeRow>());
    _pagination->setPages(_provider->page(), int(page ? page->totalPages : 0));
    _pagination->setBusy(_provider->isLoading());
    // Loading comes first, even over rows already held. An error takes the view just when there
    // are no rows; with rows on hand the list stays, so a failed reload need not empty the screen.
    if (_provider->isLoading()) {
        _body->setCurrentWidget(_loading);
    } else if (_provider->error() && !hasRows) {
        QLayout *slot = _errorSlot->layout();
        // takeAt() hands over the layout item but does not delete its widget, so both are disposed
        // of. The widget goes by deleteLater() because render() may have been reached from the
        // retry button inside it.
        while (QLayoutItem *item = slot->takeAt(0)) {
            item->widget()->deleteLater();
            delete item;
        }
        QueryErrorState::Options options;
        QPointer provider(_provider);
        options.onRetry = [provider] { fetchIfOpen(provider); };
        options.message = _provider->error();
        slot->addWidget(new QueryErrorState(*_app.translator, std::move(options)));
        _body->setCurrentWidget(_errorSlot);
    } else {
        _body->setCurrentWidget(hasRows ? _list : _empty);
    }
}

void CustomBarcodesScreen::openSticker(int row)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    const CustomBarcodeRow &barcode = _model->row(row);
    reportFailures(showPrintStickerDialog(this, _app, _router, barcode.barcode, barcode.productName,
                                          barcode.sellingPrice));
}

void CustomBarcodesScreen::checkStore()
{
    const int generation = _app.appState ? _app.appState->storeGeneration() : 0;
    if (generation == _storeGeneration)
        return;
    // Stored before the reset is queued, so that further changed signals with the same number stop
    // at the test above: going from 0 to 2 queues one reset, however many signals carry the 2.
    _storeGeneration = generation;
    QPointer provider(_provider);
    // Queued, so the reset runs after the signal now being delivered. With the screen as context,
    // Qt drops the call if the screen goes first.
    QMetaObject::invokeMethod(
        this,
        [provider] {
            if (provider)
                provider->resetForStoreSwitch();
        },
        Qt::QueuedConnection);
}

} // namespace corvanta
