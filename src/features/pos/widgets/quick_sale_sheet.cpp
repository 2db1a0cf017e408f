/*
 * Collects a typed price and an optional note on a numpad sheet and hands them back as one result.
 * Pad keys change _typed, and refresh() derives the display, the button's label and its enabled
 * state from that text, so code that changes _typed has to call refresh() afterwards. Confirming
 * parses the text again and emits confirmed(), which show() turns into the sheet's closing value
 * while its caller waits.
 */
#include "features/pos/widgets/quick_sale_sheet.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/numpad_amount_display.h"
#include "core/widgets/numpad_confirm_button.h"
#include "core/widgets/numpad_entry.h"
#include "core/widgets/numpad_grid.h"
#include "core/widgets/numpad_sheet_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kTileSize = 40;
constexpr int kTileIconSize = 22;
constexpr int kNoteIconSize = 16;

} // namespace

QuickSaleSheet::QuickSaleSheet(const Translator &translator, const FormatContext &format,
                               QWidget *parent)
    : NumpadSheetBody(parent)
    , _translator(translator)
    , _format(format)
    , _display(new NumpadAmountDisplay(currencySymbol(format.currency), this))
    , _note(new QLineEdit(this))
    , _confirm(new NumpadConfirmButton(this))
{
    setObjectName(QStringLiteral("quickSaleSheet"));
    _note->setObjectName(QStringLiteral("quickSaleNote"));
    _note->setPlaceholderText(translator.tr(QStringLiteral("pos.quickSaleNote")));
    auto *grid = new NumpadGrid(this);
    connect(grid, &NumpadGrid::keyTapped, this, &QuickSaleSheet::handleNumpad);
    connect(_confirm, &QPushButton::clicked, this, &QuickSaleSheet::handleConfirm);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    column->addWidget(buildHeader());
    column->addWidget(_display);
    column->addWidget(_note);
    column->addWidget(buildTradeoffNote());
    column->addWidget(grid);
    column->addWidget(_confirm);
    // Nothing is typed yet, so this first pass gives the button its label and its enabled state
    // before a key arrives.
    refresh();
}

// The sheet keeps references to the translator and the format, so both have to outlive it, which
// includes the whole wait below.
QCoro::Task<std::optional<QuickSaleResult>>
QuickSaleSheet::show(QWidget *context, const Translator &translator, const FormatContext &format)
{
    auto *sheet = new QuickSaleSheet(translator, format);
    connect(sheet, &QuickSaleSheet::confirmed, sheet, [sheet](const QuickSaleResult &result) {
        closeNumpadSheet(sheet, QVariant::fromValue(result));
    });
    const QVariant value = co_await showNumpadSheet(context, sheet);
    // A sheet closed without confirming yields a value that holds no QuickSaleResult, and that
    // becomes nullopt.
    if (!value.canConvert<QuickSaleResult>())
        co_return std::nullopt;
    co_return value.value<QuickSaleResult>();
}

QWidget *QuickSaleSheet::buildHeader()
{
    auto *tile = new IconView(AppIcons::flashOn, kTileIconSize, QColor(AppColors::primary));
    QColor tint(AppColors::primary);
    tint.setAlphaF(0.12f);
    tile->setBadge({tint, kTileSize, 10});
    return new NumpadSheetHeader(_translator, _translator.tr(QStringLiteral("pos.quickSale")),
                                 _translator.tr(QStringLiteral("pos.quickSaleHint")), 2, tile,
                                 this);
}

QWidget *QuickSaleSheet::buildTradeoffNote()
{
    auto *note = new QWidget(this);
    auto *text = new QLabel(_translator.tr(QStringLiteral("pos.quickSaleTradeoff")), note);
    text->setObjectName(QStringLiteral("quickSaleTradeoff"));
    text->setWordWrap(true);
    auto *row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Top alignment keeps the icon beside the first line when the text wraps; the text takes the
    // remaining width.
    row->addWidget(new IconView(AppIcons::info, kNoteIconSize, QColor(AppColors::warning), note), 0,
                   Qt::AlignTop);
    row->addWidget(text, 1);
    return note;
}

void QuickSaleSheet::handleNumpad(const QString &key)
{
    _typed = applyPlainEntry(_typed, key);
    refresh();
}

void QuickSaleSheet::handleConfirm()
{
    const double amount = typedAmount(_typed);
    // The button is disabled for such amounts, but this override does not depend on that and
    // checks for itself.
    if (!isAcceptableAmount(amount))
        return;
    // A note of spaces counts as no note: "  tea " is sent as "tea", while "   " becomes nullopt.
    const QString note = _note->text().trimmed();
    Q_EMIT confirmed({amount, note.isEmpty() ? std::nullopt : std::optional<QString>(note)});
}

void QuickSaleSheet::refresh()
{
    _display->setTyped(_typed);
    const double amount = typedAmount(_typed);
    const bool valid = isAcceptableAmount(amount);
    QString label = _translator.tr(QStringLiteral("pos.quickSaleAdd"));
    // The price joins the label once it is acceptable; until then the plain label stands on a
    // disabled button.
    if (valid)
        label += QStringLiteral(" · ") + formatMoney(amount, _format);
    _confirm->setText(label);
    _confirm->setEnabled(valid);
}

} // namespace corvanta
