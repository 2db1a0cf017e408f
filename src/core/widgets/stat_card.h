#pragma once

#include "core/widgets/stat_tone.h"
#include "core/widgets/tap_card.h"

#include <QString>

#include <functional>
#include <optional>

namespace corvanta {

class WindowSize;

// One figure on a tinted card, with an optional unit, tag, progress meter and footnote. Below
// 768 logical pixels it takes its compact form.
class StatCard : public TapCard
{
    Q_OBJECT
public:
    struct Options
    {
        char16_t icon = 0;
        StatTone tone = StatTone::blue;
        QString label;
        QString value;
        std::optional<QString> unit;
        // Short status word at the top end; full-size card only.
        std::optional<QString> tag;
        // Footnote under everything, up to two lines.
        std::optional<QString> hint;
        std::optional<int> meterValue;
        std::optional<int> meterMax;
        // An empty line where a meter would be, so that cards in a row line up.
        bool reserveMeterSpace = false;
        // The value in the tone's ink instead of the text colour.
        bool tintValue = false;
        std::function<void()> onTap;
    };

    explicit StatCard(Options options, QWidget *parent = nullptr);

    bool isCompact() const { return _compact; }
    // Shows another value in the card as it stands.
    void setValue(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build(bool compact);

    Options _options;
    WindowSize *_window;
    bool _compact = false;
};

} // namespace corvanta
