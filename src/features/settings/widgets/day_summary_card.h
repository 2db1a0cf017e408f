#pragma once

#include "core/widgets/settings_kit.h"

class QTimeEdit;

namespace corvanta {

class DaySummaryPrefs;
class Translator;

// This device's end-of-day summary: whether it pops up, and the closing time at which it does.
class DaySummaryCard : public SettingsCard
{
    Q_OBJECT

public:
    DaySummaryCard(const Translator &translator, DaySummaryPrefs &prefs, bool wide,
                   QWidget *parent = nullptr);

private:
    void render();

    DaySummaryPrefs &_prefs;
    bool _enabled = true;
    SettingsSegmented *_switch;
    QWidget *_closingRow;
    QTimeEdit *_closingTime;
};

} // namespace corvanta
