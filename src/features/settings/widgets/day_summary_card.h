#pragma once

#include "core/widgets/settings_kit.h"

#include <QCoroTask>

class QPushButton;

namespace corvanta {

class DaySummaryPrefs;
class Translator;

// This device's end-of-day summary: whether it pops up, and the closing time at which it does,
// shown as stored and picked on a clock.
class DaySummaryCard : public SettingsCard
{
    Q_OBJECT

public:
    DaySummaryCard(const Translator &translator, DaySummaryPrefs &prefs, bool wide,
                   QWidget *parent = nullptr);

private:
    void render();
    QCoro::Task<> pickClosingTime();

    DaySummaryPrefs &_prefs;
    bool _enabled = true;
    SettingsSegmented *_switch;
    QWidget *_closingRow;
    QPushButton *_closingTime;
};

} // namespace corvanta
