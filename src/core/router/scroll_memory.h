#pragma once

#include "core/router/scroll_offsets.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractScrollArea;

namespace corvanta {

// Holds a page and remembers the vertical offset of its primary scrollable under the page's
// location: the first vertical scroll area of the page (depth first, popups left out), whose
// nested scroll areas play no part. Created with `restore`, it puts a remembered offset above 0
// back, retrying while the content is still shorter, for at most 3 s or until the user scrolls.
class ScrollMemory : public QWidget
{
    Q_OBJECT

public:
    ScrollMemory(const QString &routeKey, bool restore, std::shared_ptr<ScrollOffsets> offsets,
                 QWidget *content, QWidget *parent = nullptr);
    ~ScrollMemory() override;

    QWidget *content() const { return _content; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleScan();
    void scan();
    void attach(QAbstractScrollArea *area);
    void attemptRestore();

    QString _routeKey;
    std::shared_ptr<ScrollOffsets> _offsets;
    QWidget *_content;
    QPointer<QAbstractScrollArea> _primary;
    std::optional<int> _pending;
    QDeadlineTimer _deadline;
    QTimer _retry;
    bool _scanQueued = false;
};

} // namespace corvanta
