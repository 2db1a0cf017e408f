/*
 * Shows catalogue products in a sheet and hands back one product or a ticked list. The search text
 * goes from the frame to the provider, and each change the provider reports draws the rows again
 * through showProducts. Drawing refills _choosable, the list of tiles that keys and Enter work on,
 * so it has to be rebuilt together with the rows. Clicks and keys meet in choose, which either
 * emits the product or toggles it in _selected, and the static pick and pickMany wait for the
 * sheet to close with the result.
 */
#include "features/purchases/widgets/product_picker.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/catalog_pick_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/picker_add_footer.h"
#include "core/widgets/picker_sheet_frame.h"
#include "core/widgets/search_field.h"
#include "features/purchases/widgets/product_picker_tile.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

constexpr int kProductPickerDialogFrom = 640;
constexpr int kProductPickerMaxWidth = 480;
constexpr double kProductPickerSheetHeight = 0.92;
constexpr int kProductPickerSearchHeight = 52;
constexpr int kProductPickerListHeight = 450;
constexpr std::chrono::milliseconds kProductPickerDebounce{300};

// Shared by pick and pickMany. A close request ends the sheet with an empty QVariant, which both
// of them read as no choice; the caller connects its own signal to close the sheet with a value.
ModalSheet *openProductPickerSheet(QWidget *context, ProductPicker *picker)
{
    auto *sheet = new ModalSheet(context, {.dialogFrom = kProductPickerDialogFrom,
                                           .dialogMaxWidth = kProductPickerMaxWidth,
                                           .sheetMaxHeight = kProductPickerSheetHeight});
    QObject::connect(picker, &ProductPicker::closeRequested, sheet,
                     [sheet] { sheet->closeWith({}); });
    // The product rows stand on white, as the form's cards do.
    sheet->panel()->setProperty("white", true);
    sheet->setBody(picker);
    sheet->open();
    return sheet;
}

// Compares by id alone, so two copies of a product with different stock or price still count as
// the same one.
bool containsId(const QList<Product> &products, const QString &id)
{
    return std::any_of(products.begin(), products.end(),
                       [&id](const Product &each) { return each.id == id; });
}

} // namespace

// Builds the frame and the provider, connects them, and only then draws for the first time, since
// showProducts reads the frame, the footer and the provider.
ProductPicker::ProductPicker(AppContext &app, Mode mode, std::optional<FeaturedProducts> featured,
                             QStringList takenIds, QString currentId, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _mode(mode)
    , _featured(std::move(featured))
    , _takenIds(std::move(takenIds))
    , _currentId(std::move(currentId))
    , _frame(new PickerSheetFrame(*app.translator,
                                  app.translator->tr(QStringLiteral("purchases.pickProduct")),
                                  app.translator->tr(QStringLiteral("purchases.searchProducts")),
                                  this, kProductPickerDebounce, kProductPickerSearchHeight))
    , _provider(
          new CatalogPickProvider(*app.cachedProducts, QStringLiteral("purchases: picker"), this))
{
    setObjectName(QStringLiteral("purchaseProductPicker"));
    _frame->setListMaximumHeight(kProductPickerListHeight);
    _frame->showCloseButton();
    connect(_frame, &PickerSheetFrame::closeRequested, this, &ProductPicker::closeRequested);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_frame, 1);
    // Only the multi picker has a footer; elsewhere _footer stays null, which drawProducts tests
    // before using it.
    if (_mode == Mode::multi) {
        _footer = new PickerAddFooter(*app.translator, 0, {}, this);
        layout->addWidget(_footer);
    }
    connect(_frame, &PickerSheetFrame::searchChanged, _provider, &CatalogPickProvider::setSearch);
    connect(_provider, &CatalogPickProvider::changed, this, &ProductPicker::showProducts);
    // The filter sits on the line edit inside the search field, as that is the widget that gets
    // the key presses.
    if (auto *input = _frame->search()->findChild<QLineEdit *>())
        input->installEventFilter(this);
    showProducts();
}

ProductPicker::~ProductPicker() = default;

// Opens a single picker and suspends until its sheet closes. Only the returned value is read after
// the wait, not the picker.
QCoro::Task<std::optional<Product>> ProductPicker::pick(QWidget *context, AppContext &app,
                                                        std::optional<FeaturedProducts> featured,
                                                        QStringList takenIds, QString currentId)
{
    auto *picker = new ProductPicker(app, Mode::single, std::move(featured), std::move(takenIds),
                                     std::move(currentId));
    ModalSheet *sheet = openProductPickerSheet(context, picker);
    connect(picker, &ProductPicker::picked, sheet,
            [sheet](const Product &product) { sheet->closeWith(QVariant::fromValue(product)); });
    const QVariant value = co_await sheet->result();
    // An invalid QVariant means the sheet closed without a product.
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.value<Product>();
}

// Works as pick does, but closes on added with the whole list. It passes no current id, so a tile
// is taken only through takenIds.
QCoro::Task<std::optional<QList<Product>>>
ProductPicker::pickMany(QWidget *context, AppContext &app, std::optional<FeaturedProducts> featured,
                        QStringList takenIds)
{
    auto *picker =
        new ProductPicker(app, Mode::multi, std::move(featured), std::move(takenIds), QString());
    ModalSheet *sheet = openProductPickerSheet(context, picker);
    connect(picker, &ProductPicker::added, sheet, [sheet](const QList<Product> &products) {
        sheet->closeWith(QVariant::fromValue(products));
    });
    const QVariant value = co_await sheet->result();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.value<QList<Product>>();
}

// Sees key presses of the search box and of the choosable tiles before they do. Returning true
// swallows the key; other keys go on to the widget as usual.
bool ProductPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (qobject_cast<QLineEdit *>(watched)) {
        // With nothing to choose, Down is left to the line edit.
        if (key == Qt::Key_Down && !_choosable.isEmpty()) {
            focusTile(0);
            return true;
        }
        if (enter) {
            // The box sends its text at once on Enter; the choice waits for that search's answer.
            _enterPending = true;
            // The filter runs before the line edit has handled Enter, so the search may still be
            // the old one here. The queued call runs after that handling; if the answer is still
            // out, _enterPending stays set and showProducts tries again when the provider changes.
            QMetaObject::invokeMethod(this, &ProductPicker::chooseLoneMatch, Qt::QueuedConnection);
        }
        return QWidget::eventFilter(watched, event);
    }
    const qsizetype at = _choosable.indexOf(qobject_cast<ProductPickerTile *>(watched));
    if (at < 0)
        return QWidget::eventFilter(watched, event);
    // Up on the first tile goes back to the search box. Past the last tile focusTile clamps the
    // index, so Down there keeps the focus where it is.
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        if (key == Qt::Key_Up && at == 0)
            _frame->search()->focusSearch();
        else
            focusTile(at + (key == Qt::Key_Down ? 1 : -1));
        return true;
    }
    // Enter is taken here for the focused tile, so the product is chosen once and the key goes no
    // further.
    if (enter) {
        chooseLater(_choosable.at(at)->product());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Focuses the choosable tile at the index, clamped to the list: with three tiles, index 3 becomes
// 2. An empty list or a tile already deleted is passed over.
void ProductPicker::focusTile(qsizetype index)
{
    if (_choosable.isEmpty())
        return;
    ProductPickerTile *tile = _choosable.at(std::clamp<qsizetype>(index, 0, _choosable.size() - 1));
    if (!tile)
        return;
    tile->setFocus(Qt::TabFocusReason);
    // Walks up to the nearest scroll area and scrolls the tile into view, as a tile focused by key
    // may lie outside the visible part.
    for (QWidget *above = tile->parentWidget(); above; above = above->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(above)) {
            scroll->ensureWidgetVisible(tile);
            break;
        }
    }
}

// Called both from the queued Enter and after every drawing, so whichever comes last finds the
// answer in place. It does nothing until the answered search equals the current one; otherwise
// Enter could choose from the rows of an earlier search.
void ProductPicker::chooseLoneMatch()
{
    if (!_enterPending || _provider->answeredSearch() != _provider->search())
        return;
    // Cleared before the count is checked: an Enter that finds no product or several is used up,
    // and a later search that leaves one product does not choose it unasked.
    _enterPending = false;
    if (_choosable.size() == 1)
        chooseLater(_choosable.first()->product());
}

void ProductPicker::chooseLater(const Product &product)
{
    // Choosing draws the rows anew, so it waits until the key or the drawing is over. It holds the
    // product, not its tile: the catalogue may draw the rows anew in between, and the key stands.
    QMetaObject::invokeMethod(
        this, [this, product] { choose(product); }, Qt::QueuedConnection);
}

// The one place where a choice takes effect: single mode emits picked, on which pick closes the
// sheet, and multi mode ticks or unticks and stays open.
void ProductPicker::choose(const Product &product)
{
    if (_mode == Mode::multi)
        toggle(product);
    else
        Q_EMIT picked(product);
}

// Finds the product by id, removes it if ticked and appends it if not. The list thus keeps the
// order of ticking: ticking A, B, then A twice more leaves B, A. The redraw updates both the tick
// and the footer count.
void ProductPicker::toggle(const Product &product)
{
    const auto at = std::find_if(_selected.begin(), _selected.end(),
                                 [&](const Product &each) { return each.id == product.id; });
    if (at != _selected.end())
        _selected.erase(at);
    else
        _selected.append(product);
    showProducts();
}

// The supplier's products come from the caller and not from the provider, so the search is applied
// to them here: case is ignored and the text may stand anywhere in the name or SKU. A blank search
// gives the full list.
QList<Product> ProductPicker::featuredShown() const
{
    if (!_featured)
        return {};
    const QString needle = _provider->search().trimmed().toLower();
    if (needle.isEmpty())
        return _featured->products;
    QList<Product> shown;
    for (const Product &product : _featured->products) {
        if (product.name.toLower().contains(needle) || product.sku.toLower().contains(needle))
            shown.append(product);
    }
    return shown;
}

// Redraws everything and carries the focus over by product id, because the old tiles do not
// survive as choosable ones. The id must be read before the list is cleared. A product that is
// gone or no longer choosable does not get the focus back.
void ProductPicker::showProducts()
{
    // The rows are drawn anew: the focus stays on the product it was on.
    QString focusedId;
    for (const QPointer<ProductPickerTile> &tile : std::as_const(_choosable)) {
        if (tile && tile->hasFocus())
            focusedId = tile->product().id;
    }
    _choosable.clear();
    drawProducts();
    for (qsizetype at = 0; at < _choosable.size(); ++at) {
        if (!focusedId.isEmpty() && _choosable.at(at)->product().id == focusedId)
            focusTile(at);
    }
    // Comes last, since it needs _choosable to match the rows just drawn.
    chooseLoneMatch();
}

// Draws the supplier's section first, then the rest of the catalogue, or a loader while the
// provider has not answered yet. The supplier's products are at hand from the start, so they can
// be chosen while the rest loads.
void ProductPicker::drawProducts()
{
    const Translator &translator = *_app.translator;
    _frame->clearRows();
    if (_footer) {
        const int count = int(_selected.size());
        // With nothing ticked the footer gets an empty function in place of the action that emits
        // the ticked products.
        _footer->setSelection(
            count, count == 0 ? std::function<void()>() : [this] { Q_EMIT added(_selected); });
    }
    const QList<Product> featured = featuredShown();
    QList<Product> others;
    // A product in the supplier's list is left out here, so it is not drawn twice.
    for (const Product &product : _provider->items()) {
        if (!_featured || !containsId(_featured->products, product.id))
            others.append(product);
    }
    if (!featured.isEmpty()) {
        addSectionLabel(QStringLiteral("pickerFromSupplier"),
                        translator.trParams(QStringLiteral("purchases.fromSupplier"),
                                            {{QStringLiteral("name"), _featured->supplierName}}),
                        true);
        for (const Product &product : featured)
            addTile(product);
    }
    if (!_provider->hasAnswered()) {
        auto *loading = new QWidget;
        loading->setObjectName(QStringLiteral("pickerLoading"));
        auto *column = new QVBoxLayout(loading);
        column->addWidget(new PageLoader(translator, PageLoader::Options{}));
        auto *text = new QLabel(QStringLiteral("Loading products..."));
        text->setAlignment(Qt::AlignCenter);
        text->setProperty("muted", true);
        column->addWidget(text);
        _frame->addRow(loading);
        return;
    }
    // The empty notice appears only when the supplier's section is empty too; otherwise the list
    // just ends after that section.
    if (others.isEmpty()) {
        if (featured.isEmpty())
            _frame->addEmptyNotice(AppIcons::inventory2,
                                   translator.tr(QStringLiteral("common.noData")) + u'\n' +
                                       QStringLiteral("Try a different search term"),
                                   true);
        return;
    }
    // The divider and second heading only make sense below a supplier's section; without one the
    // products follow directly.
    if (!featured.isEmpty()) {
        auto *divider = new QFrame;
        divider->setObjectName(QStringLiteral("pickerSheetDivider"));
        divider->setFixedHeight(1);
        _frame->addRow(divider);
        addSectionLabel(QStringLiteral("pickerOtherProducts"),
                        translator.tr(QStringLiteral("purchases.otherProducts")), false);
    }
    for (const Product &product : std::as_const(others))
        addTile(product);
}

void ProductPicker::addSectionLabel(const QString &objectName, const QString &text, bool supplier)
{
    auto *label = new QWidget;
    label->setObjectName(objectName);
    auto *row = new QHBoxLayout(label);
    row->setContentsMargins(20, 10, 20, 4);
    row->setSpacing(6);
    if (supplier)
        row->addWidget(new IconView(AppIcons::localShipping, 14, QColor(AppColors::teal)));
    auto *caption = new QLabel(text.toUpper());
    caption->setObjectName(QStringLiteral("pickerSectionLabel"));
    caption->setTextFormat(Qt::PlainText);
    row->addWidget(caption, 1);
    _frame->addRow(label);
}

// Works out the tile's state and adds it as a row. Only a tile that is not taken gets the click,
// the key filter and a place in _choosable, so the arrows step over products already on the form.
void ProductPicker::addTile(const Product &product)
{
    ProductPickerTile::State state;
    state.current = !_currentId.isEmpty() && product.id == _currentId;
    // The current product counts as taken even when takenIds does not list it.
    state.taken = state.current || _takenIds.contains(product.id);
    // In single mode selected stays nullopt, which tells the tile to draw no check at all.
    if (_mode == Mode::multi)
        state.selected = containsId(_selected, product.id);
    auto *tile = new ProductPickerTile(product, state, *_app.translator, *_app.format);
    if (!state.taken) {
        connect(tile, &QPushButton::clicked, this, [this, product] { choose(product); });
        tile->installEventFilter(this);
        _choosable.append(tile);
    }
    // The holder carries the margins around the tile, so the tile's own frame does not fill the
    // full row width.
    auto *holder = new QWidget;
    auto *margin = new QVBoxLayout(holder);
    margin->setContentsMargins(16, 4, 16, 4);
    margin->addWidget(tile);
    _frame->addRow(holder);
}

} // namespace corvanta
