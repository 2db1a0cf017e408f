/*
 * Shows a search box over a list of suppliers, with an extra entry for a typed name that is
 * offered as new. Each change of the text or the highlight runs showEntries(), which works out the
 * matches and builds the list again from scratch. The keyboard stays in the search box: arrows
 * move `_highlight`, and Enter goes to submit(). The picker does not close itself; it emits
 * `picked` or `closeRequested`, and pick() turns these into the result of the surrounding sheet.
 */
#include "features/purchases/widgets/supplier_picker.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/supplier_name.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "features/purchases/widgets/supplier_letter_tile.h"

#include <QHBoxLayout>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace corvanta {

namespace {

constexpr int kSupplierPickerDialogFrom = 640;
constexpr int kSupplierPickerMaxWidth = 512;
constexpr double kSupplierPickerSheetHeight = 0.92;
constexpr double kSupplierPickerDialogHeight = 0.85;
// The caption counts the matches left after this limit, not the whole supplier list.
constexpr int kSupplierPickerMatchLimit = 50;

QLabel *pickerText(const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Entries take no focus, so a click on one leaves the keyboard in the search box, where the arrows
// and Enter are handled. The highlight is fixed when the button is made; moving it means building
// the entries again.
QPushButton *entryButton(const QString &objectName, bool highlighted)
{
    auto *button = new QPushButton;
    button->setObjectName(objectName);
    button->setProperty("supplierPickerEntry", true);
    button->setProperty("highlighted", highlighted);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(60);
    return button;
}

} // namespace

// The current name is kept as its key, since it serves only to mark the chosen row. The translator
// and format are held as references and must outlive the picker.
SupplierPicker::SupplierPicker(const Translator &translator, const FormatContext &format,
                               QList<SupplierPickerRow> rows, QString currentName, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _format(format)
    , _rows(std::move(rows))
    , _currentKey(supplierKey(currentName))
    , _search(new QLineEdit(this))
    , _caption(new QLabel(this))
    , _entries(new QWidget)
    , _entriesLayout(new QVBoxLayout(_entries))
    , _footer(new QWidget(this))
{
    setObjectName(QStringLiteral("supplierPicker"));
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 12, 12, 4);
    header->addWidget(new IconView(AppIcons::localShipping, 20, QColor(AppColors::primary), this));
    auto *title =
        new ElidedLabel(translator.tr(QStringLiteral("purchases.chooseSupplier")), 1, this);
    title->setObjectName(QStringLiteral("pickerSheetTitle"));
    header->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("supplierPickerClose"));
    close->setToolTip(translator.tr(QStringLiteral("common.close")));
    close->setAccessibleName(close->toolTip());
    close->setIcon(glyphIcon(AppIcons::close, QColor(AppColors::text), 18));
    close->setFixedSize(32, 32);
    connect(close, &QToolButton::clicked, this, &SupplierPicker::closeRequested);
    header->addWidget(close);

    _search->setObjectName(QStringLiteral("supplierPickerSearch"));
    _search->setPlaceholderText(translator.tr(QStringLiteral("suppliers.search")));
    // The filter sees Up and Down before the line edit does.
    _search->installEventFilter(this);
    connect(_search, &QLineEdit::textChanged, this, [this] {
        // The reset must come before the redraw, which paints the highlight. Without it, a
        // highlight on entry 7 would point past a list that typing has cut to two.
        _highlight = 0;
        showEntries();
    });
    connect(_search, &QLineEdit::returnPressed, this, &SupplierPicker::submit);

    _caption->setObjectName(QStringLiteral("supplierPickerCaption"));
    _entries->setObjectName(QStringLiteral("pickerSheetRows"));
    _entriesLayout->setContentsMargins(12, 4, 12, 4);
    _entriesLayout->setSpacing(6);
    _entriesLayout->setAlignment(Qt::AlignTop);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pickerSheetScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the entries widget, which was created without a parent.
    scroll->setWidget(_entries);

    _footer->setObjectName(QStringLiteral("supplierPickerFooter"));
    auto *hint = new QHBoxLayout(_footer);
    hint->setContentsMargins(20, 8, 20, 12);
    hint->addWidget(new IconView(AppIcons::add, 16, QColor(AppColors::muted), _footer));
    auto *hintText = new QLabel(translator.tr(QStringLiteral("purchases.typeToAddSupplier")));
    hintText->setWordWrap(true);
    hintText->setProperty("muted", true);
    hint->addWidget(hintText, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(header);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(20, 0, 20, 0);
    searchRow->addWidget(_search);
    column->addLayout(searchRow);
    auto *captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(20, 0, 20, 0);
    captionRow->addWidget(_caption);
    column->addLayout(captionRow);
    column->addWidget(scroll, 1);
    column->addWidget(_footer);
    // Fills the list for an empty search and sets the caption and footer, so all three must exist
    // by now.
    showEntries();
    _search->setFocus();
}

// Puts a picker into a modal sheet and waits for the sheet to close. The result is the chosen
// name, either an existing supplier's or a new one as typed, and nothing when the sheet closes
// without a choice.
QCoro::Task<std::optional<QString>>
SupplierPicker::pick(QWidget *context, const Translator &translator, const FormatContext &format,
                     QList<SupplierPickerRow> rows, QString currentName)
{
    auto *sheet = new ModalSheet(context, {.dialogFrom = kSupplierPickerDialogFrom,
                                           .dialogMaxWidth = kSupplierPickerMaxWidth,
                                           .sheetMaxHeight = kSupplierPickerSheetHeight,
                                           .dialogMaxHeight = kSupplierPickerDialogHeight});
    auto *picker = new SupplierPicker(translator, format, std::move(rows), std::move(currentName));
    // Both signals are connected before the sheet opens, and both end in closeWith(): one with the
    // name, the other with an empty value.
    connect(picker, &SupplierPicker::picked, sheet,
            [sheet](const QString &name) { sheet->closeWith(name); });
    connect(picker, &SupplierPicker::closeRequested, sheet, [sheet] { sheet->closeWith({}); });
    sheet->setBody(picker);
    sheet->open();
    // The constructor asked for the focus before the picker was placed in the sheet, so it is
    // asked for again now that the sheet is open.
    picker->searchBox()->setFocus();
    const QVariant value = co_await sheet->result();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

// Counts what the highlight can rest on. The matches take the positions from 0, and the entry for
// a new name, when offered, takes the one after the last match.
int SupplierPicker::entryCount() const
{
    return int(_matches.size()) + (_offerNew ? 1 : 0);
}

bool SupplierPicker::eventFilter(QObject *watched, QEvent *event)
{
    // With no entries the keys go on to the line edit; clamping would otherwise get an upper bound
    // of -1.
    if (watched == _search && event->type() == QEvent::KeyPress && entryCount() > 0) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int moved = _highlight + (key == Qt::Key_Down ? 1 : -1);
            // The highlight stops at both ends instead of wrapping. Three matches and a new name
            // make positions 0 to 3, so Down on 3 stays there.
            _highlight = std::clamp(moved, 0, entryCount() - 1);
            showEntries();
            // Reports the key as handled, so the line edit does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Reads the highlight by the same positions as the list: with three matches, 0 to 2 pick a match
// and 3 picks the typed name. With no match and a new name offered, position 0 is already the new
// name. With neither, Enter does nothing.
void SupplierPicker::submit()
{
    if (_highlight < _matches.size())
        Q_EMIT picked(_matches.at(_highlight).name);
    else if (_offerNew)
        Q_EMIT picked(_typed);
}

// Recomputes the typed name, the matches and the offer first, because everything drawn below and
// entryCount() depend on them. The matching gets the raw search text, while the offer and the new
// entry use the cleaned name.
void SupplierPicker::showEntries()
{
    _typed = cleanSupplierName(_search->text());
    _matches = supplierPickerMatches(_rows, _search->text(), kSupplierPickerMatchLimit);
    _offerNew = offersNewSupplier(_rows, _typed);
    // Deleting a layout item does not delete its widget, so both are deleted. The buttons go at
    // once, so this method must not run from an entry's own click.
    while (QLayoutItem *item = _entriesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _caption->setVisible(!_matches.isEmpty());
    _caption->setText((_translator.tr(QStringLiteral("nav.suppliers")) + QStringLiteral(" · ") +
                       formatNumber(double(_matches.size()), _format))
                          .toUpper());
    // The hint about typing a new name shows while the search cleans to nothing, and gives way
    // once there is a name.
    _footer->setVisible(_typed.isEmpty());
    if (entryCount() == 0) {
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("supplierPickerEmpty"));
        auto *column = new QVBoxLayout(empty);
        column->setContentsMargins(20, 24, 20, 24);
        column->addWidget(new IconView(AppIcons::localShipping, 36, QColor(AppColors::muted)), 0,
                          Qt::AlignHCenter);
        // An empty supplier list and a search without a hit get different messages.
        auto *text =
            new QLabel(_translator.tr(_rows.isEmpty() ? QStringLiteral("suppliers.empty")
                                                      : QStringLiteral("suppliers.noMatches")));
        text->setAlignment(Qt::AlignCenter);
        text->setProperty("muted", true);
        column->addWidget(text);
        _entriesLayout->addWidget(empty);
        return;
    }
    // The index passed along is the entry's highlight position. The new name gets the number of
    // matches as its index, which must agree with submit() and entryCount().
    for (int index = 0; index < _matches.size(); ++index)
        _entriesLayout->addWidget(entry(_matches.at(index), index));
    if (_offerNew)
        _entriesLayout->addWidget(addNewEntry(int(_matches.size())));
}

// Builds one match: letter tile, name with an optional second line, balance when known, and a
// check mark on the current supplier. The labels and icons let the mouse through, so the whole row
// acts as one button.
QWidget *SupplierPicker::entry(const SupplierPickerRow &row, int index)
{
    QPushButton *button =
        entryButton(QStringLiteral("supplierPickerRow_%1").arg(index), index == _highlight);
    const bool owes = row.owed.value_or(0) > 0;
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);
    layout->addWidget(new SupplierLetterTile(row.name, owes, 40, button));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *name = new ElidedLabel(row.name, 1, button);
    name->setObjectName(QStringLiteral("supplierPickerName"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    lines->addWidget(name);
    QString second;
    // The phone comes first. Without one, a row with no balance value gets no second line, while a
    // row with a balance shows its purchases: 0 gives the text for none, 3 gives the count.
    if (row.phone && !row.phone->isEmpty())
        second = *row.phone;
    else if (!row.owed)
        second.clear();
    else if (row.purchases < 1)
        second = _translator.tr(QStringLiteral("suppliers.noPurchases"));
    else
        second = _translator.trParams(
            QStringLiteral("suppliers.purchaseCount"),
            {{QStringLiteral("count"), formatNumber(double(row.purchases), _format)}});
    if (!second.isEmpty()) {
        QLabel *line = pickerText(QStringLiteral("supplierPickerSecond"), second);
        line->setProperty("muted", true);
        if (row.phone && !row.phone->isEmpty())
            line->setLayoutDirection(Qt::LeftToRight);
        lines->addWidget(line);
    }
    layout->addLayout(lines, 1);
    // A missing balance differs from a zero one: missing leaves the column out, zero or less shows
    // settled, and more than zero shows the caption and the amount.
    if (row.owed) {
        auto *balance = new QVBoxLayout;
        balance->setSpacing(0);
        if (owes) {
            QLabel *caption =
                pickerText(QStringLiteral("supplierPickerOwedCaption"),
                           _translator.tr(QStringLiteral("suppliers.owed")).toUpper());
            // Trailing alignment follows the layout direction: the right edge in a left-to-right
            // language, the left edge in a right-to-left one.
            caption->setAlignment(Qt::AlignTrailing);
            balance->addWidget(caption);
            QLabel *amount =
                pickerText(QStringLiteral("supplierPickerOwed"), formatTotal(*row.owed, _format));
            amount->setAlignment(Qt::AlignTrailing);
            balance->addWidget(amount);
        } else {
            QLabel *settled = pickerText(QStringLiteral("supplierPickerSettled"),
                                         _translator.tr(QStringLiteral("suppliers.settled")));
            settled->setAlignment(Qt::AlignTrailing);
            balance->addWidget(settled);
        }
        layout->addLayout(balance);
    }
    // Names are compared by key, so another spelling with the same key still gets the check mark.
    // An empty key marks no row.
    if (supplierKey(row.name) == _currentKey && !_currentKey.isEmpty()) {
        auto *check = new IconView(AppIcons::check, 18, QColor(AppColors::primary), button);
        check->setObjectName(QStringLiteral("supplierPickerChosen"));
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(check);
    }
    // The handler keeps its own copy of the name, because `row` refers into `_matches`, which the
    // next showEntries() replaces.
    const QString chosen = row.name;
    connect(button, &QPushButton::clicked, this, [this, chosen] { Q_EMIT picked(chosen); });
    return button;
}

// Offers the typed name as a new supplier. It only emits the name, like any other entry; nothing
// is saved here.
QWidget *SupplierPicker::addNewEntry(int index)
{
    QPushButton *button = entryButton(QStringLiteral("supplierPickerAddNew"), index == _highlight);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);
    auto *plus = new IconView(AppIcons::add, 20, QColor(AppColors::primary), button);
    plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(plus);
    auto *text = new ElidedLabel(_translator.trParams(QStringLiteral("purchases.addNewSupplier"),
                                                      {{QStringLiteral("name"), _typed}}),
                                 1, button);
    text->setObjectName(QStringLiteral("supplierPickerAddNewText"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text, 1);
    auto *chevron = new IconView(AppIcons::chevronRight, 18, QColor(AppColors::muted), button);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(chevron);
    // Copied when the entry is built, so the click picks the same name that the entry shows.
    const QString typed = _typed;
    connect(button, &QPushButton::clicked, this, [this, typed] { Q_EMIT picked(typed); });
    return button;
}

} // namespace corvanta
