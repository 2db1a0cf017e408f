#pragma once

#include "core/widgets/stat_tone.h"
#include "core/widgets/tap_card.h"

#include <QString>

#include <functional>
#include <optional>

namespace corvanta {

class ElidedLabel;
class StatBadge;
class StatFigure;
class StatMeter;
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
    // Shows other words, figures or tone in the card as it stands: its parts change in place, and
    // the card is made anew only when a tag, meter or hint comes or goes. The card keeps the tap
    // action it was made with.
    void setOptions(Options options);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build(bool compact);
    void showOptions();

    Options _options;
    WindowSize *_window;
    bool _compact = false;
    StatBadge *_badge = nullptr;
    ElidedLabel *_label = nullptr;
    // Only on the full-size card, when there is a tag.
    ElidedLabel *_tag = nullptr;
    StatFigure *_figure = nullptr;
    StatMeter *_meter = nullptr;
    ElidedLabel *_hint = nullptr;
};

} // namespace corvanta
