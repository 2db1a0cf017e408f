#pragma once

#include "features/support/utils/thread_items.h"
#include "features/support/widgets/message_bubble.h"

#include <QList>
#include <QScrollArea>
#include <QString>

#include <optional>

class QVBoxLayout;

namespace corvanta {

class SupportImageLoader;
class Translator;

// One ticket's messages, newest at the bottom, a short thread hanging from there, and the reply
// on its way below them. The rows are kept: a new message is appended and a changed one drawn
// again, the others stay as they are; the view follows the bottom whenever the thread grows.
class SupportThreadView : public QScrollArea
{
    Q_OBJECT
public:
    SupportThreadView(SupportImageLoader *images, const Translator &translator,
                      MessageBubble::Options bubbles, QWidget *parent = nullptr);

    // `now` names today and yesterday on the day separators.
    void setThread(const QList<SupportMessage> &messages,
                   const std::optional<SupportMessage> &pending, const QDateTime &now);

private:
    struct Row
    {
        ThreadItem item;
        QString dayLabel;
        QWidget *widget = nullptr;
    };

    QWidget *rowWidget(const ThreadItem &item, const QString &label, bool pending) const;
    void dropRows();
    void setPending(const std::optional<SupportMessage> &pending);

    SupportImageLoader *_images;
    const Translator &_translator;
    MessageBubble::Options _bubbles;
    QVBoxLayout *_column;
    QList<Row> _rows;
    std::optional<SupportMessage> _pending;
    QWidget *_pendingRow = nullptr;
};

} // namespace corvanta
