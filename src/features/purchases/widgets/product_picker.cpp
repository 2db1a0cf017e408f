#include "features/purchases/widgets/product_picker.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/theme/app_icons.h"
#include "core/utils/money_format.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/picker_sheet_frame.h"

#include <QPointer>
#include <QVBoxLayout>

namespace corvanta {

ProductPicker::ProductPicker(AppContext &app, QStringList takenIds, QString currentId,
                             QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _takenIds(std::move(takenIds))
    , _currentId(std::move(currentId))
    , _frame(new PickerSheetFrame(
          *app.translator, app.translator->tr(QStringLiteral("purchases.pickProduct")),
          app.translator->tr(QStringLiteral("purchases.searchProducts")), this))
{
    setObjectName(QStringLiteral("purchaseProductPicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
    connect(_frame, &PickerSheetFrame::searchChanged, this,
            [this](const QString &needle) { search(needle); });
    showProducts();
    search(QString());
}

QCoro::Task<std::optional<Product>> ProductPicker::pick(QWidget *context, AppContext &app,
                                                        QStringList takenIds, QString currentId)
{
    auto *sheet = new ModalSheet(context, {.dialogFrom = 640, .dialogMaxWidth = 480});
    auto *picker = new ProductPicker(app, std::move(takenIds), std::move(currentId));
    connect(picker, &ProductPicker::picked, sheet,
            [sheet](const Product &product) { sheet->closeWith(QVariant::fromValue(product)); });
    sheet->setBody(picker);
    sheet->open();
    const QVariant value = co_await sheet->result();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.value<Product>();
}

QCoro::Task<> ProductPicker::search(QString needle)
{
    QPointer self(this);
    const int sequence = ++_sequence;
    CatalogQuery query;
    query.search = needle;
    try {
        CatalogPage page = co_await _app.cachedProducts->find(query);
        if (!self || sequence != _sequence)
            co_return;
        _results = std::move(page.items);
    } catch (...) {
        // No offline copy and no answer: the picker shows that nothing was found.
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: picker"));
        if (!self || sequence != _sequence)
            co_return;
    }
    _loading = false;
    showProducts();
}

void ProductPicker::showProducts()
{
    const Translator &translator = *_app.translator;
    _frame->clearRows();
    if (_loading) {
        _frame->addEmptyNotice(AppIcons::search, translator.tr(QStringLiteral("common.loading")));
        return;
    }
    if (_results.isEmpty()) {
        _frame->addEmptyNotice(AppIcons::search, translator.tr(QStringLiteral("common.noData")));
        return;
    }
    for (const Product &product : _results) {
        const bool current = product.id == _currentId;
        const bool taken = current || _takenIds.contains(product.id);
        QString second = formatNumber(product.stock, *_app.format) + u' ' + product.unit +
                         QStringLiteral(" · ") + translator.tr(QStringLiteral("purchases.cost")) +
                         u' ' + formatMoney(product.costPrice, *_app.format);
        if (taken)
            second +=
                QStringLiteral(" · ") + translator.tr(QStringLiteral("purchases.alreadyAdded"));
        auto *row = new PickerRow({.glyph = AppIcons::inventory2}, product.name, second, current);
        row->setObjectName(QStringLiteral("pickProduct_") + product.id);
        row->setEnabled(!taken);
        connect(row, &PickerRow::clicked, this, [this, product] { Q_EMIT picked(product); });
        _frame->addRow(row);
    }
}

} // namespace corvanta
