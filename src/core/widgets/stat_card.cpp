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
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Plain text on at most `lines` lines, cut with an ellipsis.
QLabel *caption(const QString &text, const QString &objectName, int lines, const QFont &font)
{
    auto *label = new ElidedLabel(text, lines);
    label->setObjectName(objectName);
    label->setFont(font);
    return label;
}

} // namespace

StatCard::StatCard(Options options, QWidget *parent)
    : TapCard(options.onTap, parent)
    , _options(std::move(options))
    , _window(new WindowSize(this, [this](QSize size) {
        if (isCompactWidth(size.width()) != _compact)
            build(!_compact);
    }))
{
    setObjectName(QStringLiteral("statCard"));
    setAccessibleName(_options.label);
    build(isCompactWidth(_window->width()));
}

void StatCard::build(bool compact)
{
    _compact = compact;
    clearContent();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(compact ? 6 : 8);

    const QFont labelFont = AppFonts::textFont(compact ? 12 : 13, QFont::DemiBold);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new StatBadge(_options.icon, _options.tone, compact ? 28 : 36));
    if (compact) {
        top->addWidget(caption(_options.label, QStringLiteral("statLabel"), 2, labelFont), 1);
    } else {
        top->addStretch(1);
        if (_options.tag) {
            QLabel *tag = caption(_options.tag->toUpper(), QStringLiteral("statTag"), 1,
                                  AppFonts::textFont(11, QFont::Bold));
            tag->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(_options.tone.ink).name()));
            tag->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
            top->addWidget(tag);
        }
    }
    column->addLayout(top);
    if (!compact) {
        QLabel *label = caption(_options.label, QStringLiteral("statLabel"), 1, labelFont);
        label->setProperty("muted", true);
        column->addWidget(label);
    }

    const QColor ink(_options.tintValue ? _options.tone.ink : AppColors::text);
    column->addWidget(new StatFigure(_options.value, compact ? 20 : 28, ink, _options.unit));

    if (_options.meterValue && _options.meterMax) {
        column->addWidget(new StatMeter(*_options.meterValue, *_options.meterMax, _options.tone));
    } else if (_options.reserveMeterSpace) {
        auto *space = new QWidget;
        space->setObjectName(QStringLiteral("statMeterSpace"));
        space->setFixedHeight(StatMeter::kHeight);
        column->addWidget(space);
    }
    if (_options.hint) {
        QLabel *hint =
            caption(*_options.hint, QStringLiteral("statHint"), 2, AppFonts::textFont(12));
        hint->setProperty("muted", true);
        column->addWidget(hint);
    }
    column->addStretch(1);
}

void StatCard::setValue(const QString &value)
{
    _options.value = value;
    if (auto *figure = findChild<StatFigure *>())
        figure->setValue(value);
}

void StatCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCardSurface(painter, rect(), QColor(_options.tone.surface), QColor(_options.tone.border));
}

} // namespace corvanta
