/*
 * Shows catalogue products as rows that toggle, and hands the chosen ones over through the footer.
 * Search text goes from the frame to the provider, whose change signal rebuilds the rows; a click
 * on a row runs toggle, which edits the selection and rebuilds them as well. The selection is held
 * by the picker and not by the rows, so it outlasts every rebuild. The static pick wraps the
 * widget in a sheet and turns its added signal into the awaited result.
 */
#include "features/promotions/widgets/promo_product_picker.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/catalog_pick_provider.h"
#include "core/shop/money_format.h"
#include "core/theme/app_icons.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/picker_add_footer.h"
#include "core/widgets/picker_sheet_frame.h"
#include "features/promotions/widgets/promo_pick_tile.h"

#include <QVBoxLayout>

namespace corvanta {

PromoProductPicker::PromoProductPicker(AppContext &app, QSet<QString> excludedIds, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _excluded(std::move(excludedIds))
    , _frame(new PickerSheetFrame(*app.translator,
                                  app.translator->tr(QStringLiteral("promo.pickProduct")),
                                  app.translator->tr(QStringLiteral("common.search")), this))
    , _footer(new PickerAddFooter(*app.translator, 0, {}, this))
    , _provider(
          new CatalogPickProvider(*app.cachedProducts, QStringLiteral("promotions: picker"), this))
{
    setObjectName(QStringLiteral("promoProductPicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame, 1);
    layout->addWidget(_footer);
    connect(_frame, &PickerSheetFrame::searchChanged, _provider, &CatalogPickProvider::setSearch);
    connect(_provider, &CatalogPickProvider::changed, this, &PromoProductPicker::showProducts);
    // Draws once without waiting for a signal: a loading notice, or whatever the provider already
    // holds.
    showProducts();
}

QCoro::Task<std::optional<QList<Product>>>
PromoProductPicker::pick(QWidget *context, AppContext &app, QSet<QString> excludedIds)
{
    auto *sheet = new ModalSheet(context, {.dialogFrom = 640, .dialogMaxWidth = 480});
    auto *picker = new PromoProductPicker(app, std::move(excludedIds));
    connect(picker, &PromoProductPicker::added, sheet, [sheet](const QList<Product> &products) {
        sheet->closeWith(QVariant::fromValue(products));
    });
    sheet->setBody(picker);
    sheet->open();
    const QVariant value = co_await sheet->result();
    // An invalid value means that the sheet closed without added being emitted, which stays
    // distinct from a returned list.
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.value<QList<Product>>();
}

void PromoProductPicker::toggle(const Product &product)
{
    // Compares ids alone, so a product still counts as picked when a new search delivers it again
    // as another object.
    const auto at = std::find_if(_selected.begin(), _selected.end(),
                                 [&](const Product &each) { return each.id == product.id; });
    // A product picked again goes to the end: with A and B picked, toggling A twice leaves B, A.
    if (at != _selected.end())
        _selected.erase(at);
    else
        _selected.append(product);
    showProducts();
}

void PromoProductPicker::showProducts()
{
    const Translator &translator = *_app.translator;
    _frame->clearRows();
    const int count = int(_selected.size());
    // Set before the early returns below, so the count stays right while the list is loading or
    // empty. With nothing picked the footer gets an empty function; otherwise the callback reads
    // the selection at the time of the call.
    _footer->setSelection(
        count, count == 0 ? std::function<void()>() : [this] { Q_EMIT added(_selected); });
    if (!_provider->hasAnswered()) {
        _frame->addEmptyNotice(AppIcons::search, translator.tr(QStringLiteral("common.loading")));
        return;
    }
    const QList<Product> &items = _provider->items();
    if (items.isEmpty()) {
        _frame->addEmptyNotice(AppIcons::search, translator.tr(QStringLiteral("common.noData")));
        return;
    }
    for (const Product &product : items) {
        const bool excluded = _excluded.contains(product.id);
        const bool chosen = std::any_of(_selected.begin(), _selected.end(),
                                        [&](const Product &p) { return p.id == product.id; });
        auto *row = new PromoPickTile(product, chosen, excluded, translator, *_app.format);
        row->setObjectName(QStringLiteral("promoPick_") + product.id);
        // Captures the product by value, because the loop's reference points into the provider's
        // list, which a later search may replace.
        connect(row, &PromoPickTile::clicked, this, [this, product] { toggle(product); });
        _frame->addRow(row);
    }
}

} // namespace corvanta
