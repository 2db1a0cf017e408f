/*
 * Builds the searchable sheet of units: under each family a coloured heading, then a grid of
 * tiles. The constructor fills the sheet once with an empty query, and each showRows call clears
 * the rows and builds them again from the units table, keeping no tiles between queries. A clicked
 * tile emits its unit code through selected, and pick hands back the task that yields the choice.
 * The tiles paint themselves, while the grid works out columns and its own height whenever its
 * width changes.
 */
#include "features/products/widgets/unit_picker_sheet.h"

#include "core/i18n/translator.h"
#include "core/shop/units.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvanta {

namespace {

// The order of the families on the sheet. A family missing here would not be shown or found by the
// search.
constexpr UnitFamily kFamilyOrder[] = {UnitFamily::count, UnitFamily::weight, UnitFamily::volume,
                                       UnitFamily::length, UnitFamily::area};

// The look of a family's heading and of its chosen tile.
struct FamilyStyle
{
    // Completes both the translation key "unitFamily." and the heading's object name, so it is an
    // identifier and not a text to show.
    const char *name;
    char16_t icon;
    QRgb accent;
    QRgb tint;
};

FamilyStyle familyStyle(UnitFamily family)
{
    switch (family) {
    // Count leaves the switch and takes the return at the end, which also gives every path a
    // value. With no default label, compilers can warn when a new family is not handled.
    case UnitFamily::count:
        break;
    case UnitFamily::weight:
        return {"weight", AppIcons::scale, AppColors::amber, AppColors::warningSurface};
    case UnitFamily::volume:
        return {"volume", AppIcons::waterDrop, AppColors::sky600, AppColors::sky50};
    case UnitFamily::length:
        return {"length", AppIcons::straighten, AppColors::violet600, AppColors::violet50};
    case UnitFamily::area:
        return {"area", AppIcons::squareFoot, AppColors::emerald600, AppColors::emerald50};
    }
    return {"count", AppIcons::numbered, AppColors::textSoft, AppColors::secondary};
}

// The largest a tile grows, and the gap between tiles.
constexpr QSize kTileSize(96, 48);
constexpr int kTileGap = 6;
// The sheet's rows keep the search field's distance from the sheet's sides.
constexpr int kSheetInset = 20;

// A unit to pick: its name, its code under it where the name does not say it, and the chosen one
// filled with its family's accent and a check badge in its corner.
class UnitTile : public QPushButton
{
public:
    UnitTile(const QString &label, const QString &code, bool chosen, QRgb accent)
        : _label(label)
        , _code(code)
        , _chosen(chosen)
        , _accent(accent)
    {
        // The label is painted by hand and never set as the button's text, so assistive tools need
        // it given here.
        setAccessibleName(label);
        setFixedHeight(kTileSize.height());
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(_chosen ? QPen(QColor(_accent), 1) : QPen(QColor(AppColors::outline), 1));
        // The chosen state comes before hover, so a chosen tile keeps its accent under the
        // pointer.
        painter.setBrush(_chosen        ? QColor(_accent)
                         : underMouse() ? QColor(AppColors::secondary)
                                        : QColor(AppColors::surface));
        painter.drawRoundedRect(box, 10, 10);
        const QColor ink = _chosen ? QColor(Qt::white) : QColor(AppColors::text);
        const QRect inner = rect().adjusted(8, 4, -8, -4);
        const QFont name = AppFonts::textFont(13, QFont::DemiBold);
        const QFont code = AppFonts::textFont(10);
        const int nameHeight = QFontMetrics(name).height();
        const int codeHeight = _code.isEmpty() ? 0 : QFontMetrics(code).height();
        // Name and code are centred as one block. With a name 18 high and a code 12 high, top is
        // 23 - 15 = 8 in a 48 high tile; without a code its height counts as 0 and the name alone
        // is centred.
        const int top = inner.center().y() - (nameHeight + codeHeight) / 2;
        painter.setPen(ink);
        painter.setFont(name);
        painter.drawText(QRect(inner.left(), top, inner.width(), nameHeight), Qt::AlignCenter,
                         QFontMetrics(name).elidedText(_label, Qt::ElideRight, inner.width()));
        if (!_code.isEmpty()) {
            QColor soft = ink;
            soft.setAlphaF(_chosen ? 0.8f : 1.0f);
            painter.setPen(_chosen ? soft : QColor(AppColors::muted));
            painter.setFont(code);
            painter.drawText(QRect(inner.left(), top + nameHeight, inner.width(), codeHeight),
                             Qt::AlignCenter,
                             QFontMetrics(code).elidedText(_code, Qt::ElideRight, inner.width()));
        }
        if (_chosen) {
            // The badge keeps 4 from the top and from the far side: in a 96 wide tile it covers x
            // 78 to 91, mirrored for right-to-left. It is painted last, so it lies over a long
            // name.
            const QRect badge =
                QStyle::visualRect(layoutDirection(), rect(), QRect(width() - 18, 4, 14, 14));
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(badge);
            painter.setPen(QColor(_accent));
            painter.setFont(AppFonts::iconFont(11));
            painter.drawText(badge, Qt::AlignCenter, QString(QChar(AppIcons::check)));
        }
    }

private:
    QString _label;
    QString _code;
    bool _chosen;
    QRgb _accent;
};

// A family's tiles in a grid at the sheet's width: as many columns as tiles of at most 96 fit,
// the tiles stretched to share the row, and as tall as the rows they take.
class TileGrid : public QWidget
{
public:
    TileGrid() { setContentsMargins(kSheetInset, 0, kSheetInset, 0); }

    // Only takes the tile in; its place comes with the next resize. Tiles must be added before the
    // grid is shown, because a child given to a visible widget stays hidden until it is shown
    // itself.
    void addTile(QWidget *tile)
    {
        tile->setParent(this);
        _tiles.append(tile);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const QRect area = contentsRect();
        const int width = std::max(1, area.width());
        // This is (width + gap) / (96 + gap) rounded up, the fewest columns that keep tiles at 96
        // or less. For a width of 350 it is 457 / 102 = 4 columns of 83; three columns would need
        // tiles of about 112.
        const int columns = std::max(1, (width + kTileGap + kTileSize.width() + kTileGap - 1) /
                                            (kTileSize.width() + kTileGap));
        const double tileWidth = double(width - (columns - 1) * kTileGap) / columns;
        for (qsizetype i = 0; i < _tiles.size(); ++i) {
            const int column = int(i % columns);
            const int row = int(i / columns);
            // Both edges are rounded from the exact position instead of adding up rounded widths,
            // so no error builds up along the row. At width 353 four columns of 83.75 become 84,
            // 84, 83 and 84 wide, and the last ends exactly at 353.
            const int left = int(std::lround(column * (tileWidth + kTileGap)));
            const int right = int(std::lround(column * (tileWidth + kTileGap) + tileWidth));
            const QRect cell(area.left() + left, row * (kTileSize.height() + kTileGap),
                             right - left, kTileSize.height());
            _tiles.at(i)->setGeometry(QStyle::visualRect(layoutDirection(), rect(), cell));
        }
        // The last row may be partly filled, so the division rounds up: 9 tiles in 4 columns take
        // 3 rows, 3 * 48 + 2 * 6 = 156 high. The height is known only once the width is, hence it
        // is set here; a repeat at the same width sets the same value and changes nothing.
        const int rows = int((_tiles.size() + columns - 1) / columns);
        setMinimumHeight(rows * kTileSize.height() + std::max(0, rows - 1) * kTileGap);
    }

private:
    QList<QWidget *> _tiles;
};

// A family's heading: its icon on a tile of its tint, its name in capitals, a rule to the end.
QWidget *familyHeader(const FamilyStyle &style, const QString &label)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("unitFamily_") + QString::fromLatin1(style.name));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(kSheetInset, 8, kSheetInset, 4);
    row->setSpacing(8);
    auto *icon = new IconView(style.icon, 14, QColor(style.accent));
    icon->setBadge({QColor(style.tint), 24, 6});
    row->addWidget(icon);
    auto *title = new QLabel(label.toUpper());
    // The text comes from translations and is shown literally, never read as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("unitFamilyTitle"));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(style.accent));
    title->setPalette(palette);
    title->setFont(AppFonts::textFont(11, QFont::Bold));
    row->addWidget(title);
    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    // A plain widget does not paint its palette's window colour by itself; without this the rule
    // would be invisible.
    rule->setAutoFillBackground(true);
    palette = rule->palette();
    palette.setColor(QPalette::Window, QColor(AppColors::outline));
    rule->setPalette(palette);
    row->addWidget(rule, 1, Qt::AlignVCenter);
    return header;
}

} // namespace

UnitPickerSheet::UnitPickerSheet(const Translator &translator, QString selectedUnit,
                                 QWidget *parent)
    : PickerSheet(translator, translator.tr(QStringLiteral("product.unitPickerTitle")),
                  translator.tr(QStringLiteral("product.unitSearch")), parent)
    , _translator(translator)
    , _selectedUnit(std::move(selectedUnit))
{
    setObjectName(QStringLiteral("unitPickerSheet"));
    frame()->showTitleIcon(AppIcons::straighten, QColor(AppColors::primary));
    // Comes last because the tiles compare their code with _selectedUnit. The base class could not
    // make this call from its own constructor, where the override is not yet in reach.
    showRows(QString());
}

QCoro::Task<std::optional<QString>>
UnitPickerSheet::pick(QWidget *context, const Translator &translator, QString selectedUnit)
{
    // A bottom sheet at every width: wide windows get more tiles to a row, not a small dialog.
    auto *sheet = new ModalSheet(
        context, {.dialogFrom = std::numeric_limits<int>::max(), .sheetMaxHeight = 0.78});
    auto *picker = new UnitPickerSheet(translator, selectedUnit);
    return pickIn(sheet, picker);
}

// The query must arrive in lower case: codes and labels are lowered before the comparison, so "KG"
// would find nothing while "kg" finds the unit. An empty query keeps every unit.
void UnitPickerSheet::showRows(const QString &query)
{
    frame()->clearRows();
    bool any = false;
    for (const UnitFamily family : kFamilyOrder) {
        const FamilyStyle style = familyStyle(family);
        TileGrid *tiles = nullptr;
        for (const Unit &unit : unitsInFamily(family)) {
            const QString label = _translator.tr(QStringLiteral("unit.") + unit.code);
            if (!query.isEmpty() && !unit.code.toLower().contains(query) &&
                !label.toLower().contains(query))
                continue;
            // Heading and grid are made at a family's first match, so a family without matches
            // leaves no empty heading.
            if (!tiles) {
                frame()->addRow(
                    familyHeader(style, _translator.tr(QStringLiteral("unitFamily.") +
                                                       QString::fromLatin1(style.name))));
                tiles = new TileGrid;
                frame()->addRow(tiles);
            }
            // The code under the name only where the name does not already say it.
            const QString code = label.toLower() == unit.code.toLower() ? QString() : unit.code;
            auto *tile = new UnitTile(label, code, unit.code == _selectedUnit, style.accent);
            tile->setObjectName(QStringLiteral("unitTile_") + unit.code);
            // The code is captured as a copy, since unit is only a reference into the loop's list
            // and the click comes much later.
            connect(tile, &QPushButton::clicked, this,
                    [this, picked = unit.code] { Q_EMIT selected(picked); });
            tiles->addTile(tile);
            any = true;
        }
    }
    if (!any)
        frame()->addEmptyNotice(AppIcons::search,
                                _translator.tr(QStringLiteral("product.unitNoMatch")));
}

} // namespace corvanta
