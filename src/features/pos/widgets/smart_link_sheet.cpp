/*
 * Shows products a scanned code might belong to and links the code to the one tapped. The provider
 * holds the suggestions and the loading and linking flags; its changed() signal and edits in the
 * search field both lead to rebuildList(), which throws the rows away and builds new ones. A new
 * barcode updates _current and starts another fetch. Linking and creating a product copy what they
 * need, close the surrounding ModalSheet and then call back, since the sheet may be gone by that
 * time.
 */
#include "features/pos/widgets/smart_link_sheet.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/progress_ring.h"
#include "features/pos/providers/smart_link_provider.h"
#include "features/pos/utils/observed_text.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace corvanta {

namespace {

constexpr double kSheetHeight = 0.85;

// The wording and colours of one stock level: text and background paint the badge at the row's
// end, dot and background the mark at its start.
struct StockStatus
{
    QString label;
    QRgb background;
    QRgb text;
    QRgb dot;
};

StockStatus stockStatus(const Translator &translator, const SmartSuggestion &suggestion)
{
    // The order matters: empty stock is tested first, so zero does not count as low. With a
    // threshold of 5, stock 0 is out, 5 is low, and 6 shows its count in green.
    if (suggestion.stock <= 0)
        return {translator.tr(QStringLiteral("product.out_stock")), AppColors::errorSurface,
                AppColors::error, AppColors::error};
    if (suggestion.stock > 0 && suggestion.stock <= suggestion.lowStockThreshold)
        return {translator.tr(QStringLiteral("product.low_stock")), AppColors::warningSurface,
                AppColors::amber, AppColors::amber500};
    return {formatJsNumber(suggestion.stock) + u' ' + translator.tr(QStringLiteral("unit.pcs")),
            AppColors::emerald50, AppColors::emerald600, AppColors::emerald500};
}

QString hex(QRgb colour)
{
    // The mask drops the alpha byte and the padding keeps leading zeros: 0xFF00A0B0 becomes
    // #00a0b0.
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QLabel *linkLabel(const QString &text, const QString &name = {})
{
    auto *label = new QLabel(text);
    // Codes and translated texts are shown literally; QLabel would otherwise guess the format and
    // could read markup in them.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    return label;
}

} // namespace

SmartLinkSheet::SmartLinkSheet(AppContext &app, ObservedText &barcode, Callbacks callbacks,
                               QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _barcode(&barcode)
    , _current(barcode.value())
    , _callbacks(std::move(callbacks))
    , _provider(new SmartLinkProvider(app, this))
{
    setObjectName(QStringLiteral("smartLinkSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(12);
    // The header comes first because it creates _code and _search, which the handlers connected
    // below read.
    column->addWidget(buildHeader());

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _listBox = new QWidget;
    _list = new QVBoxLayout(_listBox);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(8);
    scroll->setWidget(_listBox);
    column->addWidget(scroll, 1);

    auto *create = new QPushButton(IconView::toIcon(AppIcons::add, 18, QColor(AppColors::primary)),
                                   app.translator->tr(QStringLiteral("pos.createAsNew")));
    create->setObjectName(QStringLiteral("smartLinkCreateNew"));
    create->setProperty("variant", QStringLiteral("outlined"));
    create->setFixedHeight(48);
    connect(create, &QPushButton::clicked, this, [this] {
        // Code and callback are copied to locals because closeSheet() may destroy this sheet, and
        // _current and _callbacks with it.
        const QString code = _current;
        const auto onCreateNew = _callbacks.onCreateNew;
        closeSheet();
        if (onCreateNew)
            onCreateNew(code);
    });
    column->addWidget(create);

    // Both connections are made before the first fetch, so a change signalled while it starts
    // already reaches the list.
    connect(&barcode, &ObservedText::changed, this, &SmartLinkSheet::onBarcodeChanged);
    connect(_provider, &SmartLinkProvider::changed, this, &SmartLinkSheet::rebuildList);
    // fetch() catches everything itself.
    _provider->fetch(_current);
}

bool SmartLinkSheet::isLoading() const
{
    return _provider->isLoading();
}

bool SmartLinkSheet::isLinking() const
{
    return _provider->isLinking();
}

const QList<SmartSuggestion> &SmartLinkSheet::suggestions() const
{
    return _provider->suggestions();
}

QWidget *SmartLinkSheet::buildHeader()
{
    const Translator &translator = *_app.translator;
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *title = new QHBoxLayout;
    title->setSpacing(12);
    auto *badge = new IconView(AppIcons::cropFree, 24, QColor(AppColors::primary));
    badge->setBadge({QColor(AppColors::primaryContainer), 44, 12});
    title->addWidget(badge);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = linkLabel(translator.tr(QStringLiteral("pos.newBarcodeDetected")),
                                QStringLiteral("smartLinkTitle"));
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    texts->addWidget(heading);
    _code = linkLabel(_current, QStringLiteral("smartLinkCode"));
    _code->setFont(AppFonts::monoFont(13));
    _code->setStyleSheet(QStringLiteral("color: %1;").arg(hex(AppColors::slate600)));
    texts->addWidget(_code);
    title->addLayout(texts, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("smartLinkClose"));
    close->setIcon(IconView::toIcon(AppIcons::close, 20, QColor(AppColors::muted)));
    close->setFixedSize(36, 36);
    close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
    connect(close, &QToolButton::clicked, this, &SmartLinkSheet::closeSheet);
    title->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(title);

    QLabel *question = linkLabel(translator.tr(QStringLiteral("pos.isThisYourProduct")));
    question->setProperty("muted", true);
    column->addWidget(question);

    _search = new QLineEdit;
    _search->setObjectName(QStringLiteral("smartLinkSearch"));
    _search->setPlaceholderText(translator.tr(QStringLiteral("pos.searchProducts")));
    _search->addAction(IconView::toIcon(AppIcons::search, 18, QColor(AppColors::muted)),
                       QLineEdit::LeadingPosition);
    connect(_search, &QLineEdit::textChanged, this, &SmartLinkSheet::rebuildList);
    column->addWidget(_search);

    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    return header;
}

QCoro::Task<> SmartLinkSheet::show(QWidget *context, AppContext &app, ObservedText &barcode,
                                   Callbacks callbacks, QPointer<SmartLinkSheet> *shown)
{
    // A bottom sheet at every width, 85 % of the window high: the body takes what that leaves
    // under the grab handle.
    auto *sheet = new ModalSheet(
        context, {.dialogFrom = std::numeric_limits<int>::max(), .sheetMaxHeight = kSheetHeight});
    sheet->setObjectName(QStringLiteral("smartLinkModal"));
    auto *body = new SmartLinkSheet(app, barcode, std::move(callbacks));
    // Relies on the grab handle being the first item in the panel's layout, so a change to that
    // order in ModalSheet has to be matched here.
    const QWidget *handle = sheet->panel()->layout()->itemAt(0)->widget();
    // A window 1000 high gives 850, and a handle hint of 20 leaves 830 for the body. Without a
    // context the window counts as 720 high, which gives 612 before the handle is taken off.
    const int height = context && context->window() ? context->window()->height() : 720;
    body->setFixedHeight(int(height * kSheetHeight) - handle->sizeHint().height());
    sheet->setBody(body);
    // Set before open(), so the caller can already reach the body while the sheet is opening.
    if (shown)
        *shown = body;
    // Asked for before opening but awaited last: the co_await suspends this function until the
    // sheet closes, so the focus has to be set ahead of it.
    QCoro::Task<QVariant> closed = sheet->result();
    sheet->open();
    // Not the search field: scans over the open sheet go to the till.
    if (auto *close = body->findChild<QToolButton *>(QStringLiteral("smartLinkClose")))
        close->setFocus(Qt::PopupFocusReason);
    co_await std::move(closed);
}

void SmartLinkSheet::dismiss()
{
    closeSheet();
}

// Climbs from parent to parent until it meets the ModalSheet and closes that with an empty value.
// Outside a ModalSheet the loop runs out and nothing happens.
void SmartLinkSheet::closeSheet()
{
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *sheet = qobject_cast<ModalSheet *>(widget)) {
            sheet->closeWith({});
            return;
        }
    }
}

// The search text is left alone, so it goes on filtering the suggestions for the new code.
// _current is updated before the fetch and is also what a later link or create uses.
void SmartLinkSheet::onBarcodeChanged()
{
    if (_barcode)
        _current = _barcode->value();
    _code->setText(_current);
    _provider->fetch(_current);
}

QList<SmartSuggestion> SmartLinkSheet::filtered() const
{
    return _provider->matching(_search ? _search->text() : QString());
}

void SmartLinkSheet::rebuildList()
{
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here. Stretches have no widget, and deleting null does nothing. Rows do not survive a
    // rebuild, so no pointer to one may be kept.
    while (QLayoutItem *item = _list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const Translator &translator = *_app.translator;
    if (_provider->isLoading()) {
        auto *spinner = new ProgressRing(28, 3, QColor(AppColors::primary));
        spinner->setObjectName(QStringLiteral("smartLinkLoading"));
        _list->addStretch(1);
        _list->addWidget(spinner, 0, Qt::AlignHCenter);
        _list->addStretch(1);
        return;
    }
    const QList<SmartSuggestion> rows = filtered();
    if (rows.isEmpty()) {
        auto *icon = new IconView(AppIcons::inventory2, 48, QColor(AppColors::outlineStrong));
        _list->addWidget(icon, 0, Qt::AlignHCenter);
        // With an empty search field there was nothing to suggest; otherwise the search text
        // matched nothing, and the wording says so.
        QLabel *empty = linkLabel(translator.tr(_search->text().isEmpty()
                                                    ? QStringLiteral("common.noData")
                                                    : QStringLiteral("product.no_results_filter")),
                                  QStringLiteral("smartLinkEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setProperty("muted", true);
        _list->addWidget(empty);
    } else {
        for (const SmartSuggestion &suggestion : rows)
            _list->addWidget(buildRow(suggestion));
    }
    _list->addStretch(1);
}

QWidget *SmartLinkSheet::buildRow(const SmartSuggestion &suggestion)
{
    const Translator &translator = *_app.translator;
    const StockStatus status = stockStatus(translator, suggestion);
    auto *row = new QPushButton;
    row->setObjectName(QStringLiteral("smartLinkRow_") + suggestion.id);
    row->setProperty("pickerRow", true);
    row->setFixedHeight(64);
    row->setCursor(Qt::PointingHandCursor);
    // Read once while the row is built: a later change of the flag shows after the next
    // rebuildList().
    const bool linking = _provider->isLinking();
    row->setEnabled(!linking);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);

    auto *dot = new IconView(0x25CF, 12, QColor::fromRgb(status.dot));
    dot->setBadge({QColor::fromRgb(status.background), 36, 10});
    line->addWidget(dot);

    auto *info = new QVBoxLayout;
    info->setSpacing(2);
    auto *name = new ElidedLabel(suggestion.name);
    name->setObjectName(QStringLiteral("smartLinkRowName"));
    info->addWidget(name);
    // The code and the category are cut each on its own, the separator staying with the category.
    auto *sub = new QHBoxLayout;
    sub->setSpacing(0);
    if (suggestion.barcode && !suggestion.barcode->isEmpty()) {
        auto *code = new ElidedLabel(*suggestion.barcode);
        code->setObjectName(QStringLiteral("smartLinkRowBarcode"));
        code->setFont(AppFonts::monoFont(12));
        code->setProperty("muted", true);
        sub->addWidget(code);
    }
    if (suggestion.category && !suggestion.category->isEmpty()) {
        auto *category = new ElidedLabel(QStringLiteral(" \u2022 ") + *suggestion.category);
        category->setObjectName(QStringLiteral("smartLinkRowCategory"));
        category->setProperty("muted", true);
        category->setProperty("textStyle", QStringLiteral("bodySmall"));
        sub->addWidget(category);
    }
    if (sub->count() > 0) {
        sub->addStretch(1);
        info->addLayout(sub);
    } else {
        // The layout gets an owner when it is added to info; left empty it has none and has to be
        // deleted here.
        delete sub;
    }
    line->addLayout(info, 1);

    auto *end = new QVBoxLayout;
    end->setSpacing(2);
    // Two decimals whatever the price, without digit grouping: 1250.5 reads 1250.50 after the
    // currency symbol.
    QLabel *price = linkLabel(currencySymbol(_app.format->currency) +
                              QString::number(suggestion.sellingPrice, 'f', 2));
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    price->setProperty("textStyle", QStringLiteral("titleSmall"));
    end->addWidget(price);
    QLabel *badge = linkLabel(status.label);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; "
                                        "padding: 1px 6px; font-size: 11px; font-weight: 600;")
                             .arg(hex(status.text), hex(status.background)));
    end->addWidget(badge, 0, Qt::AlignRight);
    line->addLayout(end);

    // The line's children must not take the clicks.
    for (QWidget *child : row->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (linking) {
        auto *dim = new QGraphicsOpacityEffect(row);
        dim->setOpacity(0.5);
        row->setGraphicsEffect(dim);
    }
    // The lambda holds its own copy, as the reference passed to buildRow() ends with the list in
    // rebuildList().
    connect(row, &QPushButton::clicked, this, [this, suggestion] { link(suggestion); });
    return row;
}

// Takes the suggestion by value: it then lives in the coroutine's frame and outlasts the row that
// was tapped, which a rebuild may delete during the wait.
QCoro::Task<> SmartLinkSheet::link(SmartSuggestion suggestion)
{
    if (_provider->isLinking())
        co_return;
    // The sheet can be closed while the link is under way, so no member may be touched after the
    // wait until self has been checked.
    QPointer self(this);
    // The code is fixed at the tap; a scan that arrives during the wait changes _current but not
    // the link under way.
    QString code = _current;
    QString productId = suggestion.id;
    const std::optional<QString> failure =
        co_await _provider->link(std::move(code), std::move(productId));
    if (!self)
        co_return;
    // A failure keeps the sheet open, so another try is possible.
    if (failure) {
        AppToast::error(this, *failure);
        co_return;
    }
    AppToast::success(this, _app.translator->trParams(QStringLiteral("pos.linkSuccess"),
                                                      {{QStringLiteral("name"), suggestion.name}}));
    // Copied because closing may destroy the sheet, which is also why the toast above comes first.
    // The callback receives the suggestion as it was when tapped, not updated with the new code.
    const auto onLinked = _callbacks.onLinked;
    closeSheet();
    if (onLinked)
        onLinked(suggestion);
}

} // namespace corvanta
