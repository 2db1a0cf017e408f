/*
 * Assembles the pieces of settings pages as small widgets whose state the owner pushes in. The
 * class constructors finish by calling their own setters, so the first display and later changes
 * take the same path. A tap on a segment goes out as a signal and comes back as a visible choice
 * once the owner calls setSelected, just as the save button shows what setState last received.
 * Looks hang on object names and dynamic properties for the theme to match, while a segment's own
 * colour is written into its style sheet at run time.
 */
#include "core/widgets/settings_kit.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/eliding_button.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/painted_icon.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/tap_card.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Used both for the button's icon size and for the ring drawn into it, so the spinner is shown at
// the size it was painted.
constexpr int kSettingsSpinnerSize = 16;
// About a tenth of the option's colour under a chosen segment.
constexpr int kSegmentTintAlpha = 26;

// The label has no parent yet; the layout that takes it in gives it an owner, so each caller must
// place it in one.
QLabel *mutedLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The labels start empty and get their words from the setters at the end, which also hide the
// description and footnote when there is nothing to show. The footnote is hidden until the owner
// sets one.
SettingsCard::SettingsCard(bool wide, char16_t icon, QColor accent, const QString &title,
                           const QString &description, QWidget *parent)
    : SettingsSurface(wide, parent)
    , _title(new ElidedLabel({}, 2))
    , _description(new ElidedLabel({}, 3))
    , _header(new QHBoxLayout)
    , _body(new QVBoxLayout)
    , _footnote(mutedLabel(QStringLiteral("settingsCardFootnote")))
{
    _title->setObjectName(QStringLiteral("settingsCardTitle"));
    _title->setProperty("textStyle", QStringLiteral("titleMedium"));
    _description->setObjectName(QStringLiteral("settingsCardDescription"));
    _description->setProperty("muted", true);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(_title);
    titles->addWidget(_description);
    _header->setSpacing(12);
    _header->addWidget(settingsIconBox(icon, accent, 40), 0, Qt::AlignTop);
    _header->addLayout(titles, 1);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(12);
    _footnote->setProperty("textStyle", QStringLiteral("bodySmall"));
    column()->addLayout(_header);
    column()->addLayout(_body);
    column()->addWidget(_footnote);
    setTexts(title, description);
    setFootnote({});
}

// Replaces both texts at once: an empty description clears the earlier one and hides its label, so
// the layout keeps no blank line for it.
void SettingsCard::setTexts(const QString &title, const QString &description)
{
    _title->setText(title.toUpper());
    _description->setText(description);
    _description->setVisible(!description.isEmpty());
}

// Appends to the end of the header, whose titles take the spare width. A second call adds another
// element next to the first rather than replacing it.
void SettingsCard::setTrailing(QWidget *trailing)
{
    _header->addWidget(trailing, 0, Qt::AlignTop);
}

void SettingsCard::setFootnote(const QString &footnote)
{
    _footnote->setText(footnote);
    _footnote->setVisible(!footnote.isEmpty());
}

SettingsSegmented::SettingsSegmented(QList<SettingsSegmentedOption> options,
                                     std::optional<int> columns, bool compact, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    const qsizetype count = _options.size();
    // One row holds all the options unless fewer columns are asked for. With 5 options and 3
    // columns, index 4 lands in row 4 / 3 = 1, column 4 % 3 = 1, and the third cell of that row
    // stays empty, as wide as the others because the columns share one stretch.
    const int perRow = columns && *columns < count ? *columns : int(count);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(compact ? 6 : 8);
    for (int column = 0; column < perRow; ++column)
        grid->setColumnStretch(column, 1);
    for (int index = 0; index < count; ++index) {
        const SettingsSegmentedOption &option = _options.at(index);
        auto *button = new ElidingButton;
        button->setObjectName(option.objectName);
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setProperty("selected", false);
        button->setCheckable(true);
        button->setMinimumHeight(compact ? 36 : 44);
        button->setFullText(compact ? option.label : option.label.toUpper());
        // Qt toggles a checkable button before it emits clicked. With option 1 marked, a tap on
        // option 2 has already checked button 2; setSelected(1) undoes that, and tapped(2) then
        // lets the owner accept the change or ignore it. A tap on the marked option is reported
        // too.
        connect(button, &QPushButton::clicked, this, [this, index] {
            // The owner marks the selection; until then the button shows what it was.
            setSelected(_selected);
            Q_EMIT tapped(index);
        });
        grid->addWidget(button, index / perRow, index % perRow);
        _buttons.append(button);
    }
    setSelected(-1);
}

// Goes over every button, not just the two that change, so any index that matches no button, such
// as -1, leaves them all unmarked. It emits nothing, so an owner can call it from its tapped
// handler without a loop.
void SettingsSegmented::setSelected(int index)
{
    _selected = index;
    for (int i = 0; i < _buttons.size(); ++i) {
        ElidingButton *button = _buttons.at(i);
        const SettingsSegmentedOption &option = _options.at(i);
        const bool selected = i == index;
        button->setChecked(selected);
        setStyleState(button, "selected", selected);
        // The chosen option in its colour on a light tint of it; the others neutral grey.
        QColor tint = option.colour;
        // HexArgb puts the alpha first, as Qt style sheets expect: 26 is 1a in hex, so #2563eb
        // becomes #1a2563eb. The empty sheet of the other buttons drops a tint left from an
        // earlier selection.
        tint.setAlpha(kSegmentTintAlpha);
        button->setStyleSheet(selected ? QStringLiteral("QPushButton { color: %1; border-color: "
                                                        "%1; background: %2; }")
                                             .arg(option.colour.name(), tint.name(QColor::HexArgb))
                                       : QString());
        if (option.icon) {
            button->setIcon(
                glyphIcon(*option.icon, selected ? option.colour : QColor(AppColors::muted), 18));
            button->setFullText(button->fullText());
        }
    }
}

void SettingsSegmented::setOptionsEnabled(bool enabled)
{
    for (QPushButton *button : _buttons)
        button->setEnabled(enabled);
}

SettingsSaveButton::SettingsSaveButton(const Translator &translator, QWidget *parent)
    : QPushButton(parent)
    , _label(translator.tr(QStringLiteral("common.save")).toUpper())
{
    setObjectName(QStringLiteral("settingsSave"));
    // Inside a dialog, Enter in a text field would otherwise be able to press this button as the
    // automatic default.
    setAutoDefault(false);
    setIconSize(QSize(kSettingsSpinnerSize, kSettingsSpinnerSize));
    setState(false, false);
}

// Busy wins over enabled: setState(true, true) gives a disabled button with a spinner. The text is
// blanked meanwhile, which is why the label is kept in _label to be put back afterwards.
void SettingsSaveButton::setState(bool enabled, bool busy)
{
    _busy = busy;
    setEnabled(enabled && !busy);
    setText(busy ? QString() : _label);
    setIcon(busy ? ProgressRing::toIcon(kSettingsSpinnerSize, 2, QColor(AppColors::onPrimary))
                 : QIcon());
    setStyleState(this, "busy", busy);
}

QWidget *settingsLinkCard(char16_t icon, QColor accent, const QString &title,
                          const QString &description, std::function<void()> onTap)
{
    auto *card = new TapCard(std::move(onTap));
    card->setProperty("card", true);
    // Asks Qt to paint the style sheet's background behind this custom widget.
    card->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(settingsIconBox(icon, accent, 40));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *heading = new ElidedLabel(title.toUpper(), 2);
    heading->setObjectName(QStringLiteral("settingsLinkTitle"));
    heading->setProperty("textStyle", QStringLiteral("titleSmall"));
    titles->addWidget(heading);
    auto *text = new ElidedLabel(description, 2);
    text->setObjectName(QStringLiteral("settingsLinkDescription"));
    text->setProperty("muted", true);
    titles->addWidget(text);
    row->addLayout(titles, 1);
    // Read once when the card is made; a card that outlives a change of layout direction keeps its
    // old chevron.
    const bool rtl = QGuiApplication::isRightToLeft();
    row->addWidget(new IconView(rtl ? AppIcons::chevronLeft : AppIcons::chevronRight, 20,
                                QColor(AppColors::faint)));
    return card;
}

// The group's layout takes the children in, in list order, and they belong to the group from then
// on. An empty caption adds no label, so no spacing is left above the first child.
QWidget *settingsGroup(const QString &caption, const QList<QWidget *> &children, int spacing)
{
    auto *group = new QWidget;
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    if (!caption.isEmpty()) {
        QLabel *heading = mutedLabel(QStringLiteral("settingsGroupCaption"));
        heading->setText(caption.toUpper());
        heading->setProperty("textStyle", QStringLiteral("labelSmall"));
        column->addWidget(heading);
    }
    for (QWidget *child : children)
        column->addWidget(child);
    return group;
}

// Style sheet selectors match a dynamic property when the widget is polished, so call this before
// the field is first shown.
void styleSettingsField(QLineEdit *field)
{
    field->setProperty("dense", true);
    field->setMinimumHeight(40);
}

// Each call adds one more action to the field, so call it once per field.
void addFieldSuffix(QLineEdit *field, const QString &suffix)
{
    // A line edit draws only the icons of its actions, so the unit is painted into one.
    const QFont font = field->font();
    const QColor colour = AppColors::muted;
    // The lambda holds copies of the suffix, font and colour, so painting does not depend on the
    // field; a font set on the field later does not reach the unit. In a box 16 high the letters
    // are 16 * 7 / 8 = 14 pixels.
    const QIcon icon = paintedIcon(16, [suffix, font, colour](QPainter &painter, const QRect &box) {
        QFont unit = font;
        unit.setPixelSize(box.height() * 7 / 8);
        unit.setBold(true);
        painter.setFont(unit);
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter, suffix);
    });
    field->addAction(icon, QLineEdit::TrailingPosition)->setText(suffix);
}

} // namespace corvanta
