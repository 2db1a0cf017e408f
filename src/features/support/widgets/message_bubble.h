#pragma once

#include "features/support/utils/thread_items.h"

#include <QWidget>

namespace corvanta {

class SupportImageLoader;
class Translator;

// One message of the thread: the team's on the left with their avatar, the user's on the right,
// the author named above the first bubble of a group and the time below each.
class MessageBubble : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        int maxBubbleWidth = 480;
        QTimeZone zone = QTimeZone::systemTimeZone();
        // The bubble of a reply on its way: no author or time, a "sending" line instead.
        bool pending = false;
    };

    MessageBubble(const ThreadItem &item, SupportImageLoader *loader, const Translator &translator,
                  Options options, QWidget *parent = nullptr);

    bool isSupportSide() const { return _supportSide; }

private:
    bool _supportSide;
};

} // namespace corvanta
