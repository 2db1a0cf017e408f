/*
 * Draws a ticket's messages as a scrolling column whose rows are matched by position. setThread
 * turns the messages into items, rebuilds only rows whose item or day label differs and appends
 * the new ones; the pending reply is handled last by setPending. The column's order is fixed: the
 * stretch at index 0, row i at i + 1, then the pending row, so _rows and the layout must change
 * together.
 */
#include "features/support/widgets/support_thread_view.h"

#include "core/widgets/layout_clearing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kGapAfterSeparator = 0;
constexpr int kGapInGroup = 2;
constexpr int kGapNewGroup = 10;

QWidget *daySeparator(const QString &label)
{
    auto *separator = new QWidget;
    separator->setObjectName(QStringLiteral("supportDaySeparator"));
    auto *row = new QHBoxLayout(separator);
    row->setContentsMargins(0, 12, 0, 8);
    row->setSpacing(10);
    // Makes a new frame on each call, as one widget can sit at only one place.
    const auto line = [] {
        auto *rule = new QFrame;
        rule->setProperty("rule", true);
        rule->setFixedHeight(1);
        return rule;
    };
    row->addWidget(line(), 1);
    auto *text = new QLabel(label);
    text->setObjectName(QStringLiteral("supportDayLabel"));
    text->setProperty("muted", true);
    text->setProperty("textStyle", QStringLiteral("bodySmall"));
    row->addWidget(text);
    row->addWidget(line(), 1);
    return separator;
}

} // namespace

SupportThreadView::SupportThreadView(SupportImageLoader *images, const Translator &translator,
                                     MessageBubble::Options bubbles, QWidget *parent)
    : QScrollArea(parent)
    , _images(images)
    , _translator(translator)
    , _bubbles(std::move(bubbles))
{
    setObjectName(QStringLiteral("supportThread"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *items = new QWidget;
    items->setProperty("surface", QStringLiteral("page"));
    _column = new QVBoxLayout(items);
    _column->setContentsMargins(16, 8, 16, 16);
    _column->setSpacing(0);
    // The newest message sits at the bottom; a short thread hangs from there.
    _column->addStretch(1);
    setWidget(items);
    QScrollBar *bar = verticalScrollBar();
    // The maximum changes only once the layout has measured the new rows, so scrolling waits for
    // this signal instead of following the insert.
    connect(bar, &QScrollBar::rangeChanged, bar,
            [bar](int, int maximum) { bar->setValue(maximum); });
}

void SupportThreadView::setThread(const QList<SupportMessage> &messages,
                                  const std::optional<SupportMessage> &pending,
                                  const QDateTime &now)
{
    // The same zone splits the days here and dates the labels below, so that a separator and its
    // name agree.
    const QList<ThreadItem> items = threadItems(messages, _bubbles.zone);
    // Fewer messages than shown is a thread of another shape: it is drawn anew.
    if (items.size() < _rows.size())
        dropRows();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ThreadItem &item = items[i];
        const QString label =
            item.newDay
                ? dayLabel(inZone(item.message.createdAt, _bubbles.zone).date(), now, _translator)
                : QString();
        // The label is compared too, because a day named today becomes yesterday while its item
        // stays the same.
        if (i < _rows.size() && _rows[i].item == item && _rows[i].dayLabel == label)
            continue;
        const Row row{item, label, rowWidget(item, label, false)};
        if (i < _rows.size()) {
            // replaceWidget hands back the old layout item, which the caller must delete; the old
            // widget itself is left alive and is retired next.
            delete _column->replaceWidget(_rows[i].widget, row.widget);
            retireWidget(_rows[i].widget);
            _rows[i] = row;
        } else {
            // Below the stretch that holds a short thread down.
            _column->insertWidget(int(i) + 1, row.widget);
            _rows.append(row);
        }
    }
    setPending(pending);
}

QWidget *SupportThreadView::rowWidget(const ThreadItem &item, const QString &label,
                                      bool pending) const
{
    auto *row = new QWidget;
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (item.newDay) {
        column->addWidget(daySeparator(label));
        column->addSpacing(kGapAfterSeparator);
    } else {
        column->addSpacing(item.joinsGroup ? kGapInGroup : kGapNewGroup);
    }
    // A copy, so that pending marks this bubble alone.
    MessageBubble::Options options = _bubbles;
    options.pending = pending;
    column->addWidget(new MessageBubble(item, _images, _translator, options));
    return row;
}

// Leaves the stretch and the pending row in place; new rows then go in from index 1, above the
// pending one.
void SupportThreadView::dropRows()
{
    for (const Row &row : std::as_const(_rows)) {
        _column->removeWidget(row.widget);
        retireWidget(row.widget);
    }
    _rows.clear();
}

void SupportThreadView::setPending(const std::optional<SupportMessage> &pending)
{
    // An unchanged reply keeps its widget across calls of setThread.
    if (pending == _pending)
        return;
    if (_pendingRow) {
        _column->removeWidget(_pendingRow);
        retireWidget(_pendingRow);
        _pendingRow = nullptr;
    }
    _pending = pending;
    if (!pending)
        return;
    // The reply skips threadItems, so it gets an empty day label and the defaults of the item's
    // other fields.
    _pendingRow = rowWidget(ThreadItem{*pending}, {}, true);
    _column->addWidget(_pendingRow);
}

} // namespace corvanta
