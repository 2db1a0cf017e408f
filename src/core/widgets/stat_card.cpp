/*
 * Shows one statistic on a card and keeps it current while rebuilding only when the structure
 * changes. build() makes the child widgets for the compact or full form and ends in showOptions(),
 * which fills them from _options. setOptions() compares the old and new parts to choose between
 * the two, and the window watcher calls build() when the width crosses the compact limit. Because
 * _options holds the current content, a rebuild brings back what was last set.
 */
#include "core/widgets/stat_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/stat_badge.h"
#include "core/widgets/stat_figure.h"
#include "core/widgets/stat_meter.h"
#include "core/widgets/stat_painting.h"
#include "core/widgets/window_size.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Plain text on at most `lines` lines, cut with an ellipsis; its words come later.
ElidedLabel *caption(const QString &objectName, int lines, const QFont &font)
{
    auto *label = new ElidedLabel(QString(), lines);
    label->setObjectName(objectName);
    label->setFont(font);
    return label;
}

// A value without a maximum, or a maximum without a value, counts as no meter. Code that finds a
// meter can therefore dereference both.
bool hasMeter(const StatCard::Options &options)
{
    return options.meterValue && options.meterMax;
}

// The parts a card is made of; other options change in place.
struct StatCardParts
{
    bool tag = false;
    bool meter = false;
    bool meterSpace = false;
    bool hint = false;
    // The defaulted comparison covers each field, so a part added here is taken into account by
    // setOptions() as well.
    bool operator==(const StatCardParts &) const = default;
};

StatCardParts partsOfCard(const StatCard::Options &options)
{
    return {.tag = options.tag.has_value(),
            .meter = hasMeter(options),
            .meterSpace = options.reserveMeterSpace,
            .hint = options.hint.has_value()};
}

// Only the two colours that paintEvent() uses count here; the child widgets take care of the other
// tone colours.
bool sameSurface(const StatTone &one, const StatTone &other)
{
    return one.surface == other.surface && one.border == other.border;
}

} // namespace

// The base class reads options.onTap before the move into _options empties the parameter. The
// watcher's callback rebuilds only when the form flips, not on each resize.
StatCard::StatCard(Options options, QWidget *parent)
    : TapCard(options.onTap, parent)
    , _options(std::move(options))
    , _window(new WindowSize(this, [this](QSize size) {
        if (isCompactWidth(size.width()) != _compact)
            build(!_compact);
    }))
{
    setObjectName(QStringLiteral("statCard"));
    build(isCompactWidth(_window->width()));
}

void StatCard::build(bool compact)
{
    _compact = compact;
    // The old content has to go first, since a widget accepts no second layout. The optional
    // pointers are then cleared because showOptions() tests them, and a stale one would lead to a
    // deleted widget; badge, label and figure are made anew in both forms.
    clearContent();
    _tag = nullptr;
    _meter = nullptr;
    _hint = nullptr;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(compact ? 6 : 8);

    const QFont labelFont = AppFonts::textFont(compact ? 12 : 13, QFont::DemiBold);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    _badge = new StatBadge(_options.icon, _options.tone, compact ? 28 : 36);
    top->addWidget(_badge);
    // The compact form sets the label beside the badge on up to two lines and leaves out the tag,
    // so _tag stays null even when the options have one.
    if (compact) {
        _label = caption(QStringLiteral("statLabel"), 2, labelFont);
        top->addWidget(_label, 1);
    } else {
        top->addStretch(1);
        if (_options.tag) {
            _tag = caption(QStringLiteral("statTag"), 1, AppFonts::textFont(11, QFont::Bold));
            _tag->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
            top->addWidget(_tag);
        }
    }
    column->addLayout(top);
    if (!compact) {
        _label = caption(QStringLiteral("statLabel"), 1, labelFont);
        _label->setProperty("muted", true);
        column->addWidget(_label);
    }

    _figure = new StatFigure(_options.value, compact ? 20 : 28, QColor(AppColors::text));
    column->addWidget(_figure);

    if (hasMeter(_options)) {
        _meter = new StatMeter(*_options.meterValue, *_options.meterMax, _options.tone);
        column->addWidget(_meter);
    } else if (_options.reserveMeterSpace) {
        // As tall as a real meter, so the hint below starts at the same height on neighbouring
        // cards. A real meter takes precedence over this space.
        auto *space = new QWidget;
        space->setObjectName(QStringLiteral("statMeterSpace"));
        space->setFixedHeight(StatMeter::kHeight);
        column->addWidget(space);
    }
    if (_options.hint) {
        _hint = caption(QStringLiteral("statHint"), 2, AppFonts::textFont(12));
        _hint->setProperty("muted", true);
        column->addWidget(_hint);
    }
    column->addStretch(1);
    showOptions();
}

// Relies on build() having made the widgets for the current set of parts: a non-null _tag, _meter
// or _hint means that the matching option has a value.
void StatCard::showOptions()
{
    setAccessibleName(_options.label);
    _badge->setGlyph(_options.icon);
    _badge->setTone(_options.tone);
    _label->setText(_options.label);
    if (_tag) {
        _tag->setText(_options.tag->toUpper());
        const QString ink = QStringLiteral("color: %1;").arg(QColor(_options.tone.ink).name());
        // Setting a style sheet makes Qt restyle the label, so an unchanged ink is skipped.
        if (_tag->styleSheet() != ink)
            _tag->setStyleSheet(ink);
    }
    _figure->setValue(_options.value);
    _figure->setColour(QColor(_options.tintValue ? _options.tone.ink : AppColors::text));
    _figure->setUnit(_options.unit);
    if (_meter) {
        _meter->setValue(*_options.meterValue, *_options.meterMax);
        _meter->setTone(_options.tone);
    }
    if (_hint)
        _hint->setText(*_options.hint);
}

void StatCard::setValue(const QString &value)
{
    // Stored as well as shown, so that a rebuild on a width change does not bring back the older
    // value.
    _options.value = value;
    _figure->setValue(value);
}

void StatCard::setOptions(Options options)
{
    // Both comparisons need the old options, so they come before _options is overwritten.
    const bool sameParts = partsOfCard(options) == partsOfCard(_options);
    const bool repaint = !sameSurface(options.tone, _options.tone);
    options.onTap = std::move(_options.onTap);
    _options = std::move(options);
    if (sameParts)
        showOptions();
    else
        build(_compact);
    if (repaint)
        update();
}

void StatCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCardSurface(painter, rect(), QColor(_options.tone.surface), QColor(_options.tone.border));
}

} // namespace corvanta
