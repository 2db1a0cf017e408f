/*
 * Shows one page of a stacked layout at a time: the loader, the grid, an error, a no-results box
 * or a welcome. Changes of the products run refreshState, which picks the page; new inputs and
 * resizes run refreshShape, which gives the view its columns and cell height; keyboard changes and
 * model resets run followKeyboard, which turns the highlighted product id into a row. The loader
 * and the grid live as long as the section, while the other three pages are built when first
 * needed and dropped when their texts no longer hold.
 */
#include "features/pos/widgets/product_grid_section.h"

#include "core/i18n/translator.h"
#include "core/services/pos_layout.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/eliding_button.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/query_error_state.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "features/pos/widgets/product_grid_model.h"
#include "features/pos/widgets/product_grid_view.h"
#include "features/pos/widgets/product_views.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Compared with the width left after the side padding: a section 592 wide leaves 560 and keeps the
// roomy rows, one of 591 leaves 559 and turns dense.
constexpr int kDenseBelow = 560;

QWidget *introIcon(char16_t glyph, QRgb colour)
{
    auto *icon = new IconView(glyph, 36, QColor::fromRgb(colour));
    icon->setBadge({QColor::fromRgb(colour).lighter(185), 80, 24});
    return icon;
}

QLabel *centredText(const QString &text, bool title)
{
    auto *label = new ElidedLabel(text, 4);
    label->setAlignment(Qt::AlignCenter);
    if (title)
        label->setProperty("textStyle", QStringLiteral("titleMedium"));
    else
        label->setProperty("muted", true);
    return label;
}

ElidingButton *wideButton(const QString &name, const QString &label, char16_t glyph,
                          const QColor &iconColour)
{
    auto *button = new ElidingButton;
    button->setObjectName(name);
    button->setIcon(IconView::toIcon(glyph, 20, iconColour));
    button->setFullText(label);
    button->setFixedHeight(52);
    return button;
}

} // namespace

ProductGridSection::ProductGridSection(ProductProvider &products, CartProvider &cart,
                                       PosKeyboard &keyboard, const Translator &translator,
                                       const FormatContext &format, ThumbnailLoader *thumbnails,
                                       ApiCacheManager &cache, std::function<Instant()> shopNow,
                                       QWidget *parent)
    : QWidget(parent)
    , _products(products)
    , _keyboard(keyboard)
    , _translator(translator)
    , _stack(new QStackedLayout(this))
    , _model(new ProductGridModel(products, cart, this))
    , _view(new ProductGridView(translator, format, thumbnails, std::move(shopNow)))
    , _loading(new PageLoader(translator, {}))
{
    setObjectName(QStringLiteral("posProductSection"));
    // The view gets its model before the section connects to modelReset below, so on a reset the
    // view has already renewed its scroll range when followKeyboard scrolls to a row.
    _view->setGridModel(_model);
    _loading->setObjectName(QStringLiteral("posProductsLoading"));
    _stack->addWidget(_loading);
    // Pulling the grid down past its top reloads the catalogue, as the refresh button does.
    _pull = new AppRefreshIndicator(
        cache, [&products] { return products.fetchProducts(true); }, _view);
    _stack->addWidget(_pull);
    // The callback is looked up at the click, so setInputs can replace it without a new
    // connection. The row is resolved in the model's held list, the same one the view painted.
    connect(_view, &ProductGridView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && _inputs.onAdd)
            _inputs.onAdd(_model->productAt(index.row()));
    });
    // The model connected to this signal in its own constructor, and slots run in the order of
    // connection: by the time refreshState shows the grid, the model has taken the new list.
    connect(&_products, &ProductProvider::changed, this, &ProductGridSection::refreshState);
    connect(&_keyboard, &PosKeyboard::changed, this, &ProductGridSection::followKeyboard);
    // A reset may put the highlighted product in another row, or in none.
    connect(_model, &QAbstractItemModel::modelReset, this, &ProductGridSection::followKeyboard);
    refreshState();
}

void ProductGridSection::setInputs(Inputs inputs)
{
    // Callbacks cannot be compared with each other, only tested for presence. Presence is enough
    // here: it decides whether the welcome has a quick sale button, and the button reads the
    // current callback when clicked.
    const bool welcomeChanged = bool(inputs.onQuickSale) != bool(_inputs.onQuickSale);
    _inputs = std::move(inputs);
    _model->setFlashId(_inputs.flashId);
    if (welcomeChanged && _welcome) {
        // Deletion waits for the event loop, so a call that began in one of the box's own buttons
        // can still return through it. Clearing the pointer makes refreshState build a new box if
        // the welcome is still due.
        _welcome->deleteLater();
        _welcome = nullptr;
    }
    refreshShape();
    refreshState();
}

void ProductGridSection::refreshShape()
{
    const QString view =
        _inputs.viewOverride.value_or(productViewFor(_inputs.layout, _inputs.narrowScreen));
    // Only an override is mapped to the layout whose columns and height suit it.
    const QString columnsLayout =
        _inputs.viewOverride == ProductView::rows    ? QStringLiteral("counter")
        : _inputs.viewOverride == ProductView::cards ? QStringLiteral("grid")
                                                     : _inputs.layout;
    // An override other than rows or cards changes the look only: columns and cell height still
    // come from the till's layout.
    const bool rows = view == ProductView::rows;
    // The grid's width less its padding on both sides.
    const double width = std::max(0, this->width() - 2 * ProductGridView::kPadSide);
    // Rows touch each other and draw their own separator, hence no spacing. The view ignores a
    // shape equal to its present one, so calling this on each resize is cheap.
    _view->setShape({.view = view,
                     .columns = columnsFor(columnsLayout, _inputs.narrowScreen, width),
                     .cellHeight = rowHeightFor(columnsLayout, _inputs.narrowScreen),
                     .spacing = rows ? 0 : 12,
                     .dense = rows && width > 0 && width < kDenseBelow,
                     .hoverable = !_inputs.narrowScreen,
                     .ringRadius = rows ? 8 : 16});
}

// The order of the tests is the rule. Loading wins even over a filled list, and a filled list wins
// over an error, so products on hand stay visible after a failed load. An empty list without an
// error means no results if there is a catalogue or a query, and only otherwise the welcome.
void ProductGridSection::refreshState()
{
    State next = State::welcome;
    if (_products.isLoading())
        next = State::loading;
    else if (!_products.products().isEmpty())
        next = State::grid;
    else if (_products.error())
        next = State::error;
    else if (_products.hasCatalog() || !_products.query().isEmpty())
        next = State::noResults;
    _state = next;
    switch (next) {
    case State::loading:
        _stack->setCurrentWidget(_loading);
        break;
    case State::grid:
        _stack->setCurrentWidget(_pull);
        break;
    case State::error:
        // Reached only through the branch that found an error, so there is a message to
        // dereference.
        showError(*_products.error());
        break;
    case State::noResults:
        // Built once and kept in the stack; a language change clears the pointer and so brings a
        // new box.
        if (!_noResults)
            _stack->addWidget(_noResults = buildNoResults());
        _stack->setCurrentWidget(_noResults);
        break;
    case State::welcome:
        if (!_welcome)
            _stack->addWidget(_welcome = buildWelcome());
        _stack->setCurrentWidget(_welcome);
        break;
    }
}

// The message is fixed when the box is built, so another message needs another box, while a repeat
// of the same one reuses what is there.
void ProductGridSection::showError(const QString &message)
{
    if (!_error || _errorText != message) {
        // Deleting a page also takes it out of the stacked layout; on the first error the pointer
        // is null and nothing happens.
        delete _error;
        QueryErrorState::Options options;
        options.message = message;
        options.onRetry = [this] { _products.fetchProducts(); };
        _error = new QueryErrorState(_translator, std::move(options));
        _error->setObjectName(QStringLiteral("posProductsError"));
        _errorText = message;
        _stack->addWidget(_error);
    }
    _stack->setCurrentWidget(_error);
}

void ProductGridSection::followKeyboard()
{
    // No highlight and a highlighted product missing from the list both end as row -1, which
    // clears the ring.
    const std::optional<QString> &id = _keyboard.highlightProductId();
    _view->setHighlightedRow(id ? _model->rowOf(*id) : -1);
}

QWidget *ProductGridSection::buildNoResults()
{
    // Made without a parent: adding it to the stack hands it to the section.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("posNoResults"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 40, 24, 40);
    column->setSpacing(10);
    column->addWidget(introIcon(AppIcons::search, AppColors::faint), 0, Qt::AlignHCenter);
    column->addWidget(centredText(_translator.tr(QStringLiteral("common.noData")), true));
    column->addWidget(centredText(_translator.tr(QStringLiteral("product.noDataDesc")), false));
    return box;
}

QWidget *ProductGridSection::buildWelcome()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("posWelcome"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 40, 24, 40);
    column->setSpacing(10);
    column->addWidget(introIcon(AppIcons::storefront, AppColors::primary), 0, Qt::AlignHCenter);
    column->addWidget(centredText(_translator.tr(QStringLiteral("pos.welcomeTitle")), true));
    QLabel *description = centredText(_translator.tr(QStringLiteral("pos.welcomeDesc")), false);
    description->setMaximumWidth(300);
    description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Centred by stretches: an aligned item is sized to one line.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(description);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addSpacing(14);

    auto *buttons = new QWidget;
    buttons->setMaximumWidth(320);
    auto *stack = new QVBoxLayout(buttons);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    ElidingButton *addFirst =
        wideButton(QStringLiteral("posAddFirstProduct"),
                   _translator.tr(QStringLiteral("pos.addFirstProduct")), AppIcons::add, Qt::white);
    connect(addFirst, &QPushButton::clicked, this, [this] {
        if (_inputs.onAddProduct)
            _inputs.onAddProduct();
    });
    stack->addWidget(addFirst);
    // Whether this button exists is settled while building, which is why setInputs discards the
    // box when the callback appears or disappears.
    if (_inputs.onQuickSale) {
        ElidingButton *quickSale = wideButton(QStringLiteral("posQuickSaleStart"),
                                              _translator.tr(QStringLiteral("pos.quickSaleStart")),
                                              AppIcons::flashOn, QColor(AppColors::slate600));
        quickSale->setProperty("variant", QStringLiteral("outlined"));
        connect(quickSale, &QPushButton::clicked, this, [this] {
            if (_inputs.onQuickSale)
                _inputs.onQuickSale();
        });
        stack->addWidget(quickSale);
    }
    column->addWidget(buttons, 0, Qt::AlignHCenter);
    // The section's width less the two side margins of 24, held between 200 and 320: a section 300
    // wide gives 252, one of 220 gives 200.
    buttons->setMinimumWidth(std::min(320, std::max(200, width() - 48)));
    // Held at the top: a layout aligned as a whole would size its wrapped texts to one line.
    column->addStretch(1);
    return box;
}

void ProductGridSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The column count and the dense rows depend on the width.
    refreshShape();
}

void ProductGridSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The boxes are made again in the new language when next shown.
    for (QWidget **box : {&_noResults, &_welcome, &_error}) {
        // The shown page may be among those deleted, so refreshState has to follow and put a page
        // back.
        delete *box;
        *box = nullptr;
    }
    _errorText.reset();
    refreshState();
    // The cells look up their texts while painting, so a repaint is enough to translate them.
    _view->viewport()->update();
}

} // namespace corvanta
