/*
 * Builds the parts of a picker: a row that works as one button, a frame with title, search field
 * and scrolling list, and a base sheet that joins them. Typed text leaves the frame as a
 * normalised needle through searchChanged; PickerSheet passes it to showRows. The frame knows
 * nothing of the records: its user empties the list with clearRows and fills it with rows, headers
 * or an empty notice. A choice travels as the selected signal to pickIn, which closes the modal
 * sheet with it and returns it to the waiting caller.
 */
#include "core/widgets/picker_sheet_frame.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/search_field.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kFrameBadgeSide = 44;

QLabel *passiveLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    // The labels lie on top of a button; mouse events have to pass through them to reach it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

PickerRow::PickerRow(Badge badge, const QString &firstLine, const QString &secondLine,
                     bool selected, QWidget *parent)
    : QPushButton(parent)
    , _selected(selected)
{
    setProperty("pickerRow", true);
    // Set before the widget is first styled, so style sheet rules on these properties apply
    // without a refresh.
    setProperty("selected", selected);
    setCursor(Qt::PointingHandCursor);

    QWidget *badgeView = nullptr;
    // A glyph wins over the text of the badge, which is used only when there is no glyph.
    if (badge.glyph) {
        auto *icon = new IconView(*badge.glyph, 20,
                                  QColor(selected ? AppColors::primary : AppColors::muted), this);
        // A selected row gets the primary colour at 12 percent behind a glyph in the same colour;
        // otherwise the tint stays opaque.
        QColor tint(selected ? AppColors::primary : AppColors::secondary);
        if (selected)
            tint.setAlphaF(0.12f);
        icon->setBadge({tint, kFrameBadgeSide, kFrameBadgeSide / 2});
        badgeView = icon;
    } else {
        auto *flag = passiveLabel(QStringLiteral("pickerRowBadge"), badge.text, this);
        flag->setProperty("selected", selected);
        flag->setAlignment(Qt::AlignCenter);
        flag->setFixedSize(kFrameBadgeSide, kFrameBadgeSide);
        badgeView = flag;
    }
    badgeView->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *first = passiveLabel(QStringLiteral("pickerRowTitle"), firstLine, this);
    first->setProperty("selected", selected);
    lines->addWidget(first);
    // An empty second line gets no label at all, so the first does not share the height with a
    // blank one.
    if (!secondLine.isEmpty())
        lines->addWidget(passiveLabel(QStringLiteral("pickerRowSubtitle"), secondLine, this));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 8);
    layout->setSpacing(14);
    layout->addWidget(badgeView);
    layout->addLayout(lines, 1);
    if (selected) {
        auto *check = new IconView(AppIcons::check, 16, QColor(AppColors::onPrimary), this);
        check->setBadge({QColor(AppColors::primary), 24, 12});
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(check);
    }
    // A push button takes its size hint from its own text and icon, not from a layout inside it.
    // The minimum makes room for the contents: 44 for the badge plus margins of 8 above and below
    // gives 60.
    setMinimumHeight(kFrameBadgeSide + 16);
}

PickerSheetFrame::PickerSheetFrame(const Translator &translator, const QString &title,
                                   const QString &hint, QWidget *parent,
                                   std::chrono::milliseconds debounce, int searchHeight)
    : QWidget(parent)
    , _translator(translator)
    , _titleRow(new QHBoxLayout)
    , _heading(new QLabel(title, this))
    , _search(new SearchField(translator,
                              {.initialValue = std::nullopt,
                               .hint = hint,
                               .debounce = debounce,
                               .height = searchHeight},
                              this))
    , _rows(new QWidget)
    , _rowsLayout(new QVBoxLayout(_rows))
{
    _heading->setObjectName(QStringLiteral("pickerSheetTitle"));

    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("pickerSheetDivider"));
    divider->setFixedHeight(1);

    _rows->setObjectName(QStringLiteral("pickerSheetRows"));
    _rowsLayout->setContentsMargins(0, 8, 0, 8);
    _rowsLayout->setSpacing(0);
    // Keeps a short list at the top instead of spreading its rows over the free height.
    _rowsLayout->setAlignment(Qt::AlignTop);
    auto *scroll = new QScrollArea(this);
    _scroll = scroll;
    scroll->setObjectName(QStringLiteral("pickerSheetScroll"));
    // The rows widget follows the width of the view, which matters as there is no horizontal
    // scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(_rows);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _titleRow->setContentsMargins(0, 0, 12, 0);
    _titleRow->addWidget(_heading, 1);
    layout->addLayout(_titleRow);
    layout->addSpacing(12);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(20, 0, 20, 12);
    searchRow->addWidget(_search);
    layout->addLayout(searchRow);
    layout->addWidget(divider);
    layout->addWidget(scroll, 1);

    // "  Blue Mug " goes out as "blue mug", so whoever filters must compare it with lower-case
    // text.
    connect(_search, &SearchField::changed, this,
            [this](const QString &text) { Q_EMIT searchChanged(text.toLower().trimmed()); });
}

void PickerSheetFrame::setListMaximumHeight(int height)
{
    // Only the list is limited; title and search field keep their height and stay in view while it
    // scrolls.
    _scroll->setMaximumHeight(height);
}

// Each call adds another button, so call it once. The button only emits closeRequested; closing is
// up to the listener.
void PickerSheetFrame::showCloseButton()
{
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("pickerSheetClose"));
    close->setAccessibleName(_translator.tr(QStringLiteral("common.close")));
    close->setToolTip(close->accessibleName());
    close->setIcon(glyphIcon(AppIcons::close, QColor(AppColors::text), 18));
    close->setFixedSize(32, 32);
    connect(close, &QToolButton::clicked, this, &PickerSheetFrame::closeRequested);
    _titleRow->addWidget(close, 0, Qt::AlignTop);
}

void PickerSheetFrame::showTitleIcon(char16_t glyph, QColor colour)
{
    auto *icon = new IconView(glyph, 18, colour, this);
    icon->setObjectName(QStringLiteral("pickerSheetTitleIcon"));
    QColor tint = colour;
    tint.setAlphaF(0.1f);
    icon->setBadge({tint, 32, 8});
    // The icon takes the title's leading padding; the title keeps its own gap after it.
    setStyleState(_heading, "withIcon", true);
    _titleRow->setContentsMargins(0, 8, 12, 0);
    // These positions count on the heading being first in the row: 20 of space goes to 0, the icon
    // to 1 and a gap of 10 to 2, which moves the heading to 3. A close button sits at the end, so
    // it may be added before or after.
    _titleRow->insertSpacing(0, 20);
    _titleRow->insertWidget(1, icon, 0, Qt::AlignVCenter);
    _titleRow->insertSpacing(2, 10);
}

void PickerSheetFrame::clearRows()
{
    // Headers and empty notices are in the same layout and go too. The widgets are deleted at
    // once, not on the next event loop pass, so do not call this from a signal of one of the rows.
    while (QLayoutItem *item = _rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void PickerSheetFrame::addRow(QWidget *row)
{
    // The frame owns the row from here on, and clearRows deletes it; a caller must not keep the
    // pointer beyond that.
    row->setParent(_rows);
    _rowsLayout->addWidget(row);
}

void PickerSheetFrame::addHeader(const QString &text)
{
    auto *header = new QLabel(text.toUpper(), _rows);
    header->setObjectName(QStringLiteral("pickerSheetHeader"));
    _rowsLayout->addWidget(header);
}

void PickerSheetFrame::addEmptyNotice(char16_t glyph, const QString &text, bool circled)
{
    auto *notice = new QWidget(_rows);
    notice->setObjectName(QStringLiteral("pickerSheetEmpty"));
    auto *column = new QVBoxLayout(notice);
    column->setContentsMargins(20, 32, 20, 32);
    // A circled glyph is drawn at 28 instead of 40 to leave room for the badge of 56 around it.
    auto *icon = new IconView(glyph, circled ? 28 : 40, QColor(AppColors::muted), notice);
    icon->setObjectName(QStringLiteral("pickerSheetEmptyIcon"));
    if (circled)
        icon->setBadge({QColor(AppColors::secondary), 56, 28});
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *label = new QLabel(text, notice);
    label->setObjectName(QStringLiteral("pickerSheetEmptyText"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    _rowsLayout->addWidget(notice);
}

PickerSheet::PickerSheet(const Translator &translator, const QString &title, const QString &hint,
                         QWidget *parent)
    : QWidget(parent)
    , _frame(new PickerSheetFrame(translator, title, hint, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
    // This only reacts to the search field; the constructor itself does not call showRows, so the
    // first filling has to be started elsewhere.
    connect(_frame, &PickerSheetFrame::searchChanged, this,
            [this](const QString &needle) { showRows(needle); });
}

QCoro::Task<std::optional<QString>> PickerSheet::pickIn(ModalSheet *sheet, PickerSheet *picker)
{
    // With the sheet as context, the connection ends when either the picker or the sheet is gone.
    connect(picker, &PickerSheet::selected, sheet,
            [sheet](const QString &value) { sheet->closeWith(value); });
    sheet->setBody(picker);
    // The result is asked for before the sheet opens, so that the wait is in place before a choice
    // can close it.
    QCoro::Task<QVariant> closed = sheet->result();
    sheet->open();
    const QVariant value = co_await std::move(closed);
    // An invalid value means the sheet closed without a choice. An empty string that was chosen is
    // still a valid value and is returned as such. Neither pointer is used after the wait, so the
    // sheet may be gone by then.
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

} // namespace corvanta
