#include "features/settings/widgets/day_summary_card.h"

#include "core/i18n/translator.h"
#include "core/services/day_summary_prefs.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/utils/shop_time.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>

namespace corvanta {

namespace {

constexpr int kDefaultHour = 21;

QTime closingTimeOf(const QString &text)
{
    const std::optional<ClockTime> time = parseClockTime(text);
    return time ? QTime(time->hour, time->minute) : QTime(kDefaultHour, 0);
}

} // namespace

DaySummaryCard::DaySummaryCard(const Translator &translator, DaySummaryPrefs &prefs, bool wide,
                               QWidget *parent)
    : SettingsCard(wide, AppIcons::insights, QColor(AppColors::violet500),
                   translator.tr(QStringLiteral("settings.daySummary")),
                   translator.tr(QStringLiteral("settings.daySummaryDesc")), parent)
    , _prefs(prefs)
    , _enabled(prefs.isEnabled())
    , _switch(
          new SettingsSegmented({{translator.tr(QStringLiteral("settings.on")), AppIcons::check,
                                  QColor(AppColors::primary), QStringLiteral("daySummaryOn")},
                                 {translator.tr(QStringLiteral("settings.off")), AppIcons::close,
                                  QColor(AppColors::rose500), QStringLiteral("daySummaryOff")}}))
    , _closingRow(new QWidget)
    , _closingTime(new QTimeEdit(closingTimeOf(prefs.closingTime())))
{
    setObjectName(QStringLiteral("daySummaryCard"));
    body()->addWidget(_switch);
    auto *row = new QHBoxLayout(_closingRow);
    row->setContentsMargins(0, 8, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(translator.tr(QStringLiteral("settings.closingTime")));
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    auto *description = new QLabel(translator.tr(QStringLiteral("settings.closingTimeDesc")));
    description->setProperty("muted", true);
    description->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    _closingTime->setObjectName(QStringLiteral("daySummaryClosingTime"));
    _closingTime->setDisplayFormat(QStringLiteral("HH:mm"));
    // Typed, or stepped with the arrow keys and the wheel: the style sheet's field leaves no room
    // for the platform's step buttons, which came out broken.
    _closingTime->setButtonSymbols(QAbstractSpinBox::NoButtons);
    row->addWidget(_closingTime);
    body()->addWidget(_closingRow);

    connect(_switch, &SettingsSegmented::tapped, this, [this](int index) {
        _enabled = index == 0;
        render();
        _prefs.setEnabled(_enabled);
    });
    connect(_closingTime, &QTimeEdit::editingFinished, this, [this] {
        const QTime time = _closingTime->time();
        // Leaving the field unchanged stores nothing, as a cancelled picker would.
        if (time != closingTimeOf(_prefs.closingTime()))
            _prefs.setClosingTime(ClockTime{time.hour(), time.minute()}.toString());
    });
    render();
}

void DaySummaryCard::render()
{
    _switch->setSelected(_enabled ? 0 : 1);
    _closingRow->setVisible(_enabled);
}

} // namespace corvanta
