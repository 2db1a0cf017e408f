#pragma once

#include "domain/support_records.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace corvanta {

class Router;
class ElidedLabel;
class SupportImageLoader;
class SupportReplyBar;
class SupportThreadView;
class SupportTicketProvider;
class TicketStatusBadge;
struct AppContext;

// One ticket's conversation with the support team: the thread grouped by day and author, a reply
// with photos, and closing the ticket. Photos added and never sent are discarded on leaving.
class SupportTicketScreen : public QWidget
{
    Q_OBJECT
public:
    SupportTicketScreen(AppContext &app, Router &router, QString ticketId,
                        QWidget *parent = nullptr);
    ~SupportTicketScreen() override;

    SupportTicketProvider &provider() const { return *_provider; }
    // The photos of the reply being written.
    const QList<SupportAttachment> &attachments() const;
    QCoro::Task<> sendReply();
    QCoro::Task<> closeTicket();

protected:
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<> askAttachments();
    QCoro::Task<void> refresh();
    void build();
    void render();
    void buildHeader();
    void renderHeader();
    void renderThread();
    void showInBody(QWidget *widget);
    void buildThread(int width);
    void renderBottom();

    AppContext &_app;
    Router &_router;
    SupportTicketProvider *_provider;
    SupportImageLoader *_images;
    bool _attachmentsEnabled = false;
    QWidget *_content = nullptr;
    QVBoxLayout *_header = nullptr;
    // The header's parts stay and follow the ticket; those of a ticket not yet loaded hide.
    ElidedLabel *_title = nullptr;
    ElidedLabel *_meta = nullptr;
    TicketStatusBadge *_status = nullptr;
    QHBoxLayout *_actionRow = nullptr;
    // Made while the ticket may be closed.
    QToolButton *_close = nullptr;
    QVBoxLayout *_body = nullptr;
    SupportThreadView *_thread = nullptr;
    QVBoxLayout *_bottom = nullptr;
    SupportReplyBar *_replyBar = nullptr;
    QWidget *_closedNotice = nullptr;
    QToolButton *_refresh = nullptr;
    int _builtWidth = 0;
};

} // namespace corvanta
