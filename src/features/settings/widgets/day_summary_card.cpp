/*
 * Shows a card with an on/off switch for the day summary and a button for the closing time, both
 * read from DaySummaryPrefs on construction and written back as soon as they are changed. _enabled
 * decides which side of the switch is selected and whether the closing row is visible. The
 * button's text is the card's only copy of the time: the picker starts from it and its result is
 * written to it.
 */
#include "features/settings/widgets/day_summary_card.h"

#include "core/i18n/translator.h"
#include "core/services/day_summary_prefs.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/time_picker_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kDefaultHour = 21;

// Text that parseClockTime rejects gives 21:00 rather than an invalid QTime, so the picker has a
// usable time to start from.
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
    , _closingTime(new QPushButton(prefs.closingTime()))
{
    setObjectName(QStringLiteral("daySummaryCard"));
    body()->addWidget(_switch);
    auto *closing = new QVBoxLayout(_closingRow);
    closing->setContentsMargins(0, 8, 0, 0);
    closing->setSpacing(12);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("daySummaryDivider"));
    divider->setFixedHeight(1);
    closing->addWidget(divider);
    auto *row = new QHBoxLayout;
    closing->addLayout(row);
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
    _closingTime->setProperty("variant", QStringLiteral("outlined"));
    _closingTime->setIcon(IconView::toIcon(AppIcons::schedule, 18, QColor(AppColors::violet500)));
    row->addWidget(_closingTime);
    body()->addWidget(_closingRow);

    // Index 0 is the On entry, because it comes first in the list given to _switch; render relies
    // on the same order. Switching off hides the closing row but does not touch the closing time,
    // so the button still shows it when switched on again.
    connect(_switch, &SettingsSegmented::tapped, this, [this](int index) {
        _enabled = index == 0;
        render();
        _prefs.setEnabled(_enabled);
    });
    connect(_closingTime, &QPushButton::clicked, this, [this] { pickClosingTime(); });
    render();
}

QCoro::Task<> DaySummaryCard::pickClosingTime()
{
    QPointer<DaySummaryCard> self(this);
    QWidget *context = this;
    const QTime initial = closingTimeOf(_closingTime->text());
    const std::optional<QTime> chosen = co_await showTimePicker(context, initial);
    // The card may go while the picker is open, and the picker may return no time; in both cases
    // nothing is stored.
    if (!self || !chosen)
        co_return;
    const QString text = ClockTime{chosen->hour(), chosen->minute()}.toString();
    // Button and preference get the same string, so the next pick starts from what was handed to
    // the preferences.
    _closingTime->setText(text);
    _prefs.setClosingTime(text);
}

void DaySummaryCard::render()
{
    _switch->setSelected(_enabled ? 0 : 1);
    _closingRow->setVisible(_enabled);
}

} // namespace corvanta
