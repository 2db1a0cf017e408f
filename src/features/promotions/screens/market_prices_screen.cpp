/*
 * Shows the price editor as a table on wide windows and as cards on narrower ones, with a search
 * field and a save button. build() makes the page anew on a change of layout, language or store,
 * while the provider and the price table live on and carry the edits across. Typing goes from an
 * input to the provider's setChange, whose changed signal returns through onProviderChanged to the
 * table and the save button. makeRow records the labels of each row in _rows, and updateRow later
 * fills in figures and colours from there.
 */
#include "features/promotions/screens/market_prices_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/offline/cached_products.h"
#include "core/providers/store_switch.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/search_field.h"
#include "core/widgets/window_size.h"
#include "features/promotions/providers/market_prices_provider.h"
#include "features/promotions/widgets/edit_list_parts.h"
#include "features/promotions/widgets/price_entry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The suffix keeps the two inputs of one product apart. The key serves the table's inputs and,
// with a prefix, the object name that updateRow searches for.
QString inputKey(const QString &productId, bool isCost)
{
    return productId + (isCost ? QStringLiteral(":cost") : QStringLiteral(":sell"));
}

} // namespace

MarketPricesScreen::MarketPricesScreen(AppContext &app, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _provider(new MarketPricesProvider(*app.api, *app.cachedProducts, *app.translator, this))
    , _window(new WindowSize(this,
                             [this](QSize) {
                                 // The page is rebuilt when the width crosses the large
                                 // breakpoint, not on each resize within one layout.
                                 if (int(_window->width() >= Breakpoints::large) != _builtWide)
                                     build();
                             }))
    , _table(new PriceTable(*this, *app.translator, currencySymbol(app.format->currency), this))
{
    setObjectName(QStringLiteral("marketPricesScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    connect(_provider, &MarketPricesProvider::changed, this,
            &MarketPricesScreen::onProviderChanged);
    // Typed texts sit in the table and pending prices in the provider, so both are emptied. The
    // provider is reset before build(), which reads its search text.
    followStoreSwitchesFromFirstStore(this, app.appState, [this] {
        clearInputs();
        _provider->resetForStoreSwitch();
        // The rebuilt page starts with the emptied search.
        build();
    });
    build();
}

void MarketPricesScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Queued, so the widgets are not replaced while Qt is still delivering the language event. If
    // the screen is destroyed first, the call is dropped.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &MarketPricesScreen::build, Qt::QueuedConnection);
}

// A failed save leaves the inputs alone, so the user can try again with the same prices. A result
// of 0 means nothing was sent and passes without a message. After a real save the provider has
// dropped its pending prices, so the typed texts are cleared to match.
QCoro::Task<> MarketPricesScreen::save()
{
    QPointer self(this);
    const std::optional<int> saved = co_await _provider->saveChanges();
    // The screen may have been closed during the save, and the toast and the table both need it.
    if (!self)
        co_return;
    if (!saved) {
        AppToast::error(this, _app.translator->tr(QStringLiteral("common.error")));
        co_return;
    }
    if (*saved == 0)
        co_return;
    AppToast::success(this, _app.translator->tr(QStringLiteral("common.saved")));
    clearInputs();
}

// The remembered texts and the inputs on screen are separate, so both are cleared. The search for
// inputs reaches any depth below the table.
void MarketPricesScreen::clearInputs()
{
    _table->forgetTexts();
    for (PriceEntry *input : _table->findChildren<PriceEntry *>())
        input->clear();
}

void MarketPricesScreen::build()
{
    // The old page is hidden at once but deleted later, from the event loop. By then the table,
    // which is a child of the old panel, has been moved into the new one further down, so it
    // outlives the page. Deleting the page directly here would take the table with it.
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    const Translator &translator = *_app.translator;
    const int width = _window->width();
    _builtWide = int(width >= Breakpoints::large);

    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = editPage(width, column);

    _save = new QPushButton(translator.tr(QStringLiteral("common.save")));
    _save->setObjectName(QStringLiteral("marketSave"));
    connect(_save, &QPushButton::clicked, this, [this] { save(); });
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("nav.market-prices"));
    header.subtitle = translator.tr(QStringLiteral("market.pageDesc"));
    header.onRefresh = [this]() -> QCoro::Task<void> { return _provider->fetch(); };
    // From the medium breakpoint up the save button sits in the header; below it, the button gets
    // a line of its own under the header.
    if (width >= Breakpoints::medium) {
        header.actions = _save;
    }
    column->addWidget(new PageHeader(translator, _app.api->cache(), header));
    if (width < Breakpoints::medium)
        column->addWidget(_save);

    QVBoxLayout *panelColumn = nullptr;
    QFrame *panel = editPanel(panelColumn);
    // Starts from the provider's search, so a rebuild for a new width or language keeps what the
    // user was looking for.
    auto *search =
        new SearchField(translator, {.initialValue = _provider->search(),
                                     .hint = translator.tr(QStringLiteral("common.search")),
                                     .height = 52});
    search->setObjectName(QStringLiteral("marketSearch"));
    connect(search, &SearchField::changed, _provider, &MarketPricesProvider::setSearch);
    panelColumn->addWidget(search);
    panelColumn->addWidget(_table);
    // Qt hides a widget when its parent changes, so the reused table has to be shown again.
    _table->show();
    column->addWidget(panel);
    column->addStretch();
    _content = pullToRefreshWhenNarrow(
        _app.api->cache(), [this]() -> QCoro::Task<void> { return _provider->fetch(); }, scroll);
    layout()->addWidget(_content);
    _table->setTable(_builtWide);
    // The new save button has no state yet, and changes made before the provider was connected
    // were not seen, so the current state is applied once here.
    onProviderChanged();
}

// Sums up what the rows are built from as one string. With no loading and no error, a product A
// costing 2.5 and selling at 4 gives "||A/2.5/4". Pending prices are left out, so typing does not
// alter it; updateRow shows those in the existing row.
QString MarketPricesScreen::rowsShape() const
{
    QStringList parts{_provider->loading() ? QStringLiteral("loading") : QString(),
                      _provider->error().value_or(QString())};
    for (const Product &product : _provider->products())
        parts << product.id + u'/' + QString::number(product.costPrice) + u'/' +
                     QString::number(product.sellingPrice);
    return parts.join(u'|');
}

void MarketPricesScreen::onProviderChanged()
{
    _table->refresh();
    // Tested because the provider can report a change before build() has made the button.
    if (_save)
        showSaveState(_save, _provider->hasChanges(), _provider->saving());
}

// An error counts as a failure only while there are no products. If a reload fails with rows
// already listed, failed stays false.
LoadState MarketPricesScreen::rowsLoadState()
{
    const Translator &translator = *_app.translator;
    const QList<Product> &products = _provider->products();
    return {.loading = _provider->loading(),
            .failed = _provider->error().has_value() && products.isEmpty(),
            .errorText = _provider->error(),
            .onRetry = [this] { _provider->fetch(); },
            .empty = products.isEmpty(),
            .emptyText = translator.tr(QStringLiteral("market.emptyDesc")),
            .emptyTitle = translator.tr(QStringLiteral("common.noData")),
            .emptyIcon = AppIcons::priceChange,
            .loadingLabel = translator.tr(QStringLiteral("product.loading"))};
}

QList<Product> MarketPricesScreen::listedRows() const
{
    return _provider->products();
}

// The flag picks the layout. Both builders register their labels in _rows, so updateRow can serve
// either one.
QWidget *MarketPricesScreen::makeRow(const Product &product, bool table)
{
    return table ? tableRow(product) : card(product);
}

// The widths 3, 2, 2, 2, 2, 2 are the stretch factors that tableRow gives its cells. Change them
// in both places, or the headings no longer line up with the columns.
QWidget *MarketPricesScreen::tableHeader()
{
    constexpr Qt::Alignment trailing = Qt::AlignTrailing;
    return editTableHeader(*_app.translator, {{"product.name", 3},
                                              {"market.colCurrentCost", 2, trailing},
                                              {"market.colNewCost", 2, trailing},
                                              {"market.colCurrentSell", 2, trailing},
                                              {"market.colNewSell", 2, trailing},
                                              {"market.colMargin", 2, trailing}});
}

QWidget *MarketPricesScreen::identity(const Product &product)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *name = plainLabel(product.name, "titleSmall");
    // An explicit minimum replaces the one Qt derives from the text, so a long name can be
    // squeezed instead of widening the whole row.
    name->setMinimumWidth(40);
    column->addWidget(name);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    auto *sku = plainLabel(product.sku, "bodySmall");
    sku->setFont(QFont(QStringLiteral("monospace")));
    setChip(sku, product.sku, AppColors::muted);
    chips->addWidget(sku);
    auto *stock = plainLabel(QString(), "bodySmall");
    setChip(stock,
            _app.translator->tr(QStringLiteral("product.stock")) + QStringLiteral(": ") +
                formatNumber(product.stock, *_app.format) + u' ' + product.unit,
            AppColors::muted);
    chips->addWidget(stock);
    chips->addStretch();
    column->addLayout(chips);
    return block;
}

// Makes one input and ties it to the provider. A width of 0 leaves the size to the layout, as the
// cards do. An edit that yields no number reaches setChange as none and takes that side's pending
// price back.
QWidget *MarketPricesScreen::priceInput(const Product &product, bool isCost, const QString &hint,
                                        int width)
{
    const QString key = inputKey(product.id, isCost);
    PriceEntry *input = _table->priceInput(key, QString());
    input->setObjectName(QStringLiteral("market_") + key);
    input->setPlaceholderText(hint);
    if (width > 0)
        input->setFixedWidth(width);
    // The handler runs long after this call, so it holds its own copy of the product. That copy is
    // what the provider stores with the edit.
    const Product row = product;
    connect(input, &PriceEntry::amountEdited, this,
            [this, row, isCost](std::optional<double> value) {
                _provider->setChange(row, isCost, value);
            });
    return input;
}

QWidget *MarketPricesScreen::tableRow(const Product &product)
{
    RowView view;
    QHBoxLayout *row = nullptr;
    QFrame *frame = editTableRow(row);
    row->addWidget(identity(product), 3);
    const auto money = [this](double value) {
        auto *label = plainLabel(formatMoney(value, *_app.format));
        label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        return label;
    };
    // The stretch in front pushes the fixed-width input to the trailing edge, in line with its
    // heading.
    const auto cell = [](QWidget *input) {
        auto *holder = new QWidget;
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch();
        line->addWidget(input);
        return holder;
    };
    row->addWidget(money(product.costPrice), 2);
    row->addWidget(
        cell(priceInput(product, true, CurrencyFormatter::toCurrency(product.costPrice), 128)), 2);
    row->addWidget(money(product.sellingPrice), 2);
    row->addWidget(
        cell(priceInput(product, false, CurrencyFormatter::toCurrency(product.sellingPrice), 144)),
        2);
    auto *figures = new QVBoxLayout;
    // Profit and margin start empty because they depend on pending prices; updateRow writes them.
    view.profit = plainLabel(QString(), "titleSmall");
    view.profit->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    view.margin = plainLabel(QString(), "bodySmall");
    figures->addWidget(view.profit);
    figures->addWidget(view.margin, 0, Qt::AlignTrailing);
    row->addLayout(figures, 2);
    view.frame = frame;
    // Replaces the view recorded for this product before, so updateRow writes to the newest
    // widgets.
    _rows.insert(product.id, view);
    return frame;
}

QWidget *MarketPricesScreen::card(const Product &product)
{
    RowView view;
    const Translator &translator = *_app.translator;
    QVBoxLayout *column = nullptr;
    QFrame *frame = editCard(column);
    auto *top = new QHBoxLayout;
    top->addWidget(identity(product), 1);
    // A card shows the margin but no profit. Its view.profit stays unset, and updateRow takes that
    // as the sign of a card.
    view.margin = plainLabel(QString(), "bodySmall");
    top->addWidget(view.margin, 0, Qt::AlignTop);
    column->addLayout(top);
    auto *boxes = new QHBoxLayout;
    const auto box = [&](bool isCost) {
        auto *boxColumn = new QVBoxLayout;
        auto *caption = new QHBoxLayout;
        auto *label = plainLabel(translator
                                     .tr(isCost ? QStringLiteral("product.costPrice")
                                                : QStringLiteral("product.sellingPrice"))
                                     .toUpper(),
                                 "bodySmall");
        label->setProperty("muted", true);
        caption->addWidget(label, 1);
        caption->addWidget(
            plainLabel(formatMoney(isCost ? product.costPrice : product.sellingPrice, *_app.format),
                       "bodySmall"));
        boxColumn->addLayout(caption);
        boxColumn->addWidget(
            priceInput(product, isCost,
                       translator.tr(isCost ? QStringLiteral("market.colNewCost")
                                            : QStringLiteral("market.newSellPlaceholder")),
                       0));
        boxes->addLayout(boxColumn, 1);
    };
    box(true);
    box(false);
    column->addLayout(boxes);
    view.frame = frame;
    _rows.insert(product.id, view);
    return frame;
}

// Refreshes a row in place from the provider's pending values, without building new widgets, so
// the input being typed in stays. A product with no recorded view or no frame is skipped.
void MarketPricesScreen::updateRow(const Product &product)
{
    const auto found = _rows.find(product.id);
    if (found == _rows.end() || !found->frame)
        return;
    const RowView &view = *found;
    const bool costChanged = _provider->isCostChanged(product);
    const bool sellChanged = _provider->isSellChanged(product);
    view.frame->setProperty("changed", costChanged || sellChanged);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes, so the widget has
    // to be polished again for the new look to appear.
    repolish(view.frame);
    for (const bool isCost : {true, false}) {
        // Looked up by the name that priceInput gave it; the prefix and the key must stay the same
        // in both places.
        auto *input = view.frame->findChild<PriceEntry *>(QStringLiteral("market_") +
                                                          inputKey(product.id, isCost));
        if (!input)
            continue;
        const bool changed = isCost ? costChanged : sellChanged;
        input->setProperty("tint", changed
                                       ? (isCost ? QStringLiteral("cost") : QStringLiteral("sell"))
                                       : QString());
        repolish(input);
    }
    // Pending prices are used where there are any. The margin is profit relative to cost, not to
    // the selling price: a cost of 8 and a selling price of 10 give a profit of 2 and 25.0%. A
    // cost of 0 would divide by zero, so the margin is then shown as 0.0%.
    const double cost = _provider->costValue(product);
    const double profit = _provider->sellValue(product) - cost;
    const double margin = cost > 0 ? profit / cost * 100.0 : 0.0;
    const QString marginText = QString::number(margin, 'f', 1) + u'%';
    if (view.profit) {
        view.profit->setText((profit > 0 ? QStringLiteral("+") : QString()) +
                             currencySymbol(_app.format->currency) +
                             QString::number(profit, 'f', 2));
        view.profit->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(QColor(profit > 0 ? AppColors::emerald600 : AppColors::error).name()));
        // The table has three steps. Cost 100 and selling price 110 make 10%, which is green; 105
        // makes 5%, which is amber; 100 or less has no profit and gets the error colour. A cost of
        // 0 with a positive selling price is amber, as its margin counts as 0.
        setChip(view.margin, marginText,
                margin >= 10 ? AppColors::emerald600
                : profit > 0 ? AppColors::amber
                             : AppColors::error);
    } else {
        // A card has two steps: any profit is green, so the 5% that is amber in the table is green
        // here.
        setChip(view.margin, marginText, profit > 0 ? AppColors::emerald600 : AppColors::error);
    }
}

} // namespace corvanta
