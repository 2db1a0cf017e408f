#pragma once

#include "core/shop/money_format.h"

#include <QWidget>

namespace corvanta {

class ActivityProvider;
class Translator;

// Today's figures above the feed: the takings, the stock movements and the stock alerts, whatever
// the feed's filters. Three tiles side by side from 768 logical pixels, the takings across the
// full width above the other two below.
class ActivityInsights : public QWidget
{
    Q_OBJECT
public:
    ActivityInsights(const Translator &translator, const FormatContext &format,
                     const ActivityProvider &provider, int windowWidth, QWidget *parent = nullptr);
};

} // namespace corvanta
