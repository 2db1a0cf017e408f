#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace corvanta {

class ReportsProvider;
class Translator;

// The custom period's days as the toggle writes them ("Mar 04 - Mar 10"), or none when either
// day does not read as a date.
std::optional<QString> customRangeLabel(const QString &from, const QString &to);

// The reports' period choice: today, 7 days, 30 days and the custom days. The custom button runs
// `onPickCustom`; the others choose their period. With `expand` the buttons share the full width.
class ReportPeriodToggle : public QWidget
{
    Q_OBJECT
public:
    ReportPeriodToggle(const Translator &translator, ReportsProvider &provider, bool expand,
                       std::function<void()> onPickCustom, QWidget *parent = nullptr);
};

} // namespace corvanta
