#pragma once

#include "features/home/utils/attention.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace corvanta {

class Router;
class Translator;
struct FormatContext;

// The dashboard's card of what needs attention: one tappable row per item, each leading where it
// is dealt with; a placeholder until the first load has completed, then the all-clear panel when
// nothing is left. `onCountDrawer` opens the day close for the close-day row.
class AttentionList : public QWidget
{
    Q_OBJECT
public:
    AttentionList(const Translator &translator, const FormatContext &format, Router &router,
                  const QList<AttentionRow> &rows, bool loaded, std::function<void()> onCountDrawer,
                  QWidget *parent = nullptr);

    // The text of a row, as the card shows it.
    static QString rowText(const Translator &translator, const FormatContext &format,
                           const AttentionRow &row);
};

} // namespace corvanta
