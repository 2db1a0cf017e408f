/*
 * Shows today's sales total, stock movements and alerts as three tiles. The constructor reads the
 * provider once, connects to no signal and keeps no reference, so new figures or another window
 * width need a new widget. The width only decides how the finished tiles are placed in the grid.
 */
#include "features/activity/widgets/activity_insights.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/stat_hero.h"
#include "core/widgets/window_size.h"
#include "features/activity/providers/activity_provider.h"

#include <QGridLayout>

namespace corvanta {

ActivityInsights::ActivityInsights(const Translator &translator, const FormatContext &format,
                                   const ActivityProvider &provider, int windowWidth,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityInsights"));
    StatHero::Options heroOptions;
    heroOptions.icon = AppIcons::trendingUp;
    heroOptions.label = translator.tr(QStringLiteral("activity.totalSalesToday"));
    heroOptions.value = formatTotal(provider.totalSalesToday(), format);
    heroOptions.pill = translator.tr(QStringLiteral("activity.todayInsights"));
    // The options are moved into the tile, so they must be complete by this point and not be read
    // again.
    auto *hero = new StatHero(std::move(heroOptions));
    hero->setObjectName(QStringLiteral("activityTotalToday"));

    StatCard::Options movementOptions;
    movementOptions.icon = AppIcons::swapVert;
    movementOptions.tone = StatTone::amber;
    movementOptions.label = translator.tr(QStringLiteral("activity.movements"));
    movementOptions.value = formatNumber(double(provider.movementsToday()), format);
    movementOptions.unit = translator.tr(QStringLiteral("inventory.units"));
    auto *movements = new StatCard(std::move(movementOptions));
    movements->setObjectName(QStringLiteral("activityMovementsToday"));

    // One flag drives the icon, the tone and the tag, so they cannot contradict each other. With 0
    // alerts the tile is emerald with the all-clear tag; from 1 on it turns rose and asks for
    // action.
    const bool alerting = provider.alertsToday() > 0;
    StatCard::Options alertOptions;
    alertOptions.icon = alerting ? AppIcons::warning : AppIcons::checkCircle;
    alertOptions.tone = alerting ? StatTone::rose : StatTone::emerald;
    alertOptions.label = translator.tr(QStringLiteral("activity.alertsCount"));
    alertOptions.value = formatNumber(double(provider.alertsToday()), format);
    alertOptions.tag = translator.tr(alerting ? QStringLiteral("customers.badgeActionRequired")
                                              : QStringLiteral("customers.badgeAllClear"));
    alertOptions.tintValue = true;
    auto *alerts = new StatCard(std::move(alertOptions));
    alerts->setObjectName(QStringLiteral("activityAlertsToday"));

    // Installing the grid on this widget makes it the parent of the tiles added below, which are
    // created without one.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(windowWidth >= Breakpoints::wide ? 16 : 12);
    // A width equal to the breakpoint already counts as wide. Equal stretches give the three
    // columns the same share of spare width.
    if (windowWidth >= Breakpoints::wide) {
        grid->addWidget(hero, 0, 0);
        grid->addWidget(movements, 0, 1);
        grid->addWidget(alerts, 0, 2);
        for (int column = 0; column < 3; ++column)
            grid->setColumnStretch(column, 1);
    } else {
        // The hero spans both columns of the first row, and the two smaller tiles share the
        // second.
        grid->addWidget(hero, 0, 0, 1, 2);
        grid->addWidget(movements, 1, 0);
        grid->addWidget(alerts, 1, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
}

} // namespace corvanta
