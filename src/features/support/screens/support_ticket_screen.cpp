/*
 * Shows one support ticket: a header, the message thread and, below it, a reply bar or a notice
 * that the ticket is closed. build() creates the three containers, and render() fills them from
 * the SupportTicketProvider whenever it emits changed(), keeping widgets that still fit so that a
 * reload does not disturb a reply being typed. A null _thread, _replyBar, _closedNotice or _close
 * means that the widget does not exist, so the pointer must be reset whenever its widget goes.
 * Replies and closing go to the provider, and the new state comes back through changed().
 */
#include "features/support/screens/support_ticket_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/platform/clock.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/refresh_from_server.h"
#include "core/widgets/window_size.h"
#include "features/support/providers/support_photos_provider.h"
#include "features/support/providers/support_ticket_provider.h"
#include "features/support/utils/thread_items.h"
#include "features/support/widgets/message_bubble.h"
#include "features/support/widgets/support_image_loader.h"
#include "features/support/widgets/support_reply_bar.h"
#include "features/support/widgets/support_snack_bar.h"
#include "features/support/widgets/support_thread_view.h"
#include "features/support/widgets/ticket_status_badge.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kHeaderButton = 40;
// Share of the window's width that a bubble may fill: a width of 1001 gives int(800.8) = 800, as
// the fraction is cut off.
constexpr double kBubbleShare = 0.8;

QIcon headerIcon(char16_t glyph)
{
    return IconView::toIcon(glyph, 20, QColor(AppColors::muted));
}

// Makes an icon button without text, so the tip also serves as its accessible name. It has no
// parent yet; the caller adds it to a layout, which gives it one.
QToolButton *headerButton(char16_t glyph, const QString &tip, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(headerIcon(glyph));
    button->setFixedSize(kHeaderButton, kHeaderButton);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Joins the parts that apply. With three messages the line has the count, a dot and the opening
// date; with one message or none it has the date alone.
QString metaLine(const SupportTicketDetail &detail, const Translator &translator)
{
    QStringList parts;
    if (detail.messages.size() > 1) {
        parts.append(translator.trParams(
            QStringLiteral("support.messageCount"),
            {{QStringLiteral("count"), QString::number(detail.messages.size())}}));
    }
    // The time is moved into the local zone before the date is taken. A ticket created at 23:30
    // UTC was opened on the next day for a user two hours ahead.
    const QDate opened = inZone(detail.createdAt, QTimeZone::systemTimeZone()).date();
    parts.append(translator.trParams(
        QStringLiteral("support.openedOn"),
        {{QStringLiteral("date"),
          supportDateLocale(translator).toString(opened, QStringLiteral("d MMM yyyy"))}}));
    return parts.join(QStringLiteral(" · "));
}

} // namespace

SupportTicketScreen::SupportTicketScreen(AppContext &app, Router &router, QString ticketId,
                                         QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new SupportTicketProvider(*app.api, *app.translator, app.lifecycle,
                                          std::move(ticketId), qtTickers(), this))
    , _images(new SupportImageLoader(app.api->baseAddress(), this))
{
    setObjectName(QStringLiteral("supportTicketScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _provider->startLive();
    connect(_provider, &SupportTicketProvider::changed, this, &SupportTicketScreen::render);
    // Of the three parts only the thread is built for an exact width; the header and the bottom
    // adapt through their layouts, so a full render() is not needed.
    new WindowSize(this, [this](QSize size) {
        if (size.width() != _builtWidth)
            renderThread();
    });
    new PageActionBinding({{PageActionKind::refresh, [this] { refresh(); }}}, this);
    // Has to come before control returns to the event loop, because render() uses the header's
    // widgets without checking them.
    build();
    askAttachments();
}

SupportTicketScreen::~SupportTicketScreen()
{
    // The destructor body runs before Qt deletes the child widgets, so the loader is retired while
    // the thread that uses it still exists.
    _images->retire();
}

// Refers to the provider's own list, which changes as photos are uploaded, removed or sent; a
// caller that needs a fixed set has to copy it.
const QList<SupportAttachment> &SupportTicketScreen::attachments() const
{
    return _provider->replyPhotos().attachments();
}

void SupportTicketScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Queued, because build() deletes _content and that must not happen while the event is still
    // being handled.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &SupportTicketScreen::build, Qt::QueuedConnection);
}

// Asks once per screen whether photos can be attached. It is started from the constructor and
// nobody awaits it, so it has to check for itself that the screen still exists.
QCoro::Task<> SupportTicketScreen::askAttachments()
{
    QPointer self(this);
    const SupportPhotosProvider &photos = _provider->replyPhotos();
    const bool enabled = co_await photos.offered();
    if (!self)
        co_return;
    // The answer can come before the ticket has loaded, when there is no reply bar yet. The flag
    // keeps it for renderBottom(), which offers photos on a bar it makes later.
    _attachmentsEnabled = enabled;
    if (enabled && _replyBar)
        _replyBar->offerPhotos();
}

QCoro::Task<void> SupportTicketScreen::refresh()
{
    // The refresh button is disabled while a refresh runs, but the bound page action is not, so
    // the check is needed here as well.
    if (_provider->refreshing())
        co_return;
    SupportTicketProvider *provider = _provider;
    const ReloadOperation reload = [provider]() -> QCoro::Task<void> {
        return provider->refreshNow();
    };
    ApiCacheManager &cache = _app.api->cache();
    co_await refreshFromServer(cache, reload);
}

void SupportTicketScreen::build()
{
    // The old widgets go with _content. The pointers are set to null so that renderThread() and
    // renderBottom() create new widgets instead of using deleted ones; buildHeader() assigns the
    // header's pointers again.
    delete _content;
    _thread = nullptr;
    _replyBar = nullptr;
    _closedNotice = nullptr;
    _content = new QWidget;
    auto *column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("supportTicketHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    _header = new QVBoxLayout(header);
    _header->setContentsMargins(12, 8, 12, 8);
    // Must run before render(), which writes to the title, meta line, badge and refresh button.
    buildHeader();
    column->addWidget(header);
    auto *body = new QWidget;
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(0, 0, 0, 0);
    // The body takes the spare height, while the header and the bottom part keep the height they
    // need.
    column->addWidget(body, 1);
    auto *bottom = new QWidget;
    _bottom = new QVBoxLayout(bottom);
    _bottom->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bottom);
    layout()->addWidget(_content);
    render();
}

// Runs on every changed(), so its parts have to bear repetition: each creates what is missing,
// drops what no longer applies and leaves the rest alone.
void SupportTicketScreen::render()
{
    renderHeader();
    renderThread();
    renderBottom();
}

void SupportTicketScreen::buildHeader()
{
    const Translator &translator = *_app.translator;
    auto *titleColumn = new QWidget;
    auto *titleLines = new QVBoxLayout(titleColumn);
    titleLines->setContentsMargins(0, 0, 0, 0);
    titleLines->setSpacing(2);
    _title = new ElidedLabel(QString(), 2);
    _title->setObjectName(QStringLiteral("supportTicketTitle"));
    _title->setProperty("textStyle", QStringLiteral("titleMedium"));
    titleLines->addWidget(_title);
    _meta = new ElidedLabel;
    _meta->setObjectName(QStringLiteral("supportTicketMeta"));
    _meta->setProperty("muted", true);
    titleLines->addWidget(_meta);

    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    // The status given here is a placeholder. renderHeader() hides the badge until a ticket is
    // loaded and then sets the real status.
    _status = new TicketStatusBadge(translator, TicketStatus::open);
    actionRow->addWidget(_status);
    _refresh = headerButton(AppIcons::refresh, translator.tr(QStringLiteral("support.refresh")),
                            QStringLiteral("supportTicketRefresh"));
    connect(_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    actionRow->addWidget(_refresh);
    // Kept so that renderHeader() can append the close button later; whether it belongs there is
    // known only once the ticket has loaded.
    _actionRow = actionRow;
    _close = nullptr;

    PageHeader::Options options;
    // The header gets a widget instead of a fixed title, so renderHeader() can change the subject
    // and meta line without building the header again.
    options.titleWidget = titleColumn;
    options.backTo = QStringLiteral("/support");
    options.onBack = [this] { _router.go(QStringLiteral("/support")); };
    options.actions = actions;
    options.compact = true;
    _header->addWidget(new PageHeader(translator, _app.api->cache(), std::move(options)));
}

void SupportTicketScreen::renderHeader()
{
    const Translator &translator = *_app.translator;
    const std::optional<SupportTicketDetail> &detail = _provider->detail();
    // Until the ticket has loaded, the general support title stands in for its subject.
    _title->setText(detail ? detail->subject : translator.tr(QStringLiteral("support.title")));
    if (detail) {
        _meta->setText(metaLine(*detail, translator));
        _status->setStatus(detail->status);
    }
    _meta->setVisible(detail.has_value());
    _status->setVisible(detail.has_value());
    // Only an open ticket has the close button.
    const bool closable = detail && detail->status != TicketStatus::closed;
    // Acts only on a change: the button is added when the ticket is open and has none, and removed
    // when it is closed or not loaded and still has one. A repeated render with the same status
    // does nothing.
    if (closable && !_close) {
        _close = headerButton(AppIcons::checkCircle, translator.tr(QStringLiteral("support.close")),
                              QStringLiteral("supportTicketClose"));
        connect(_close, &QToolButton::clicked, this, [this] { closeTicket(); });
        _actionRow->addWidget(_close);
    } else if (!closable && _close) {
        // The pointer is cleared together with the button, or the next render would retire the
        // same widget again.
        retireWidget(_close);
        _close = nullptr;
    }
    const bool busy = _provider->refreshing();
    _refresh->setEnabled(!busy);
    _refresh->setIcon(busy ? ProgressRing::toIcon(18, 2, QColor(AppColors::primary))
                           : headerIcon(AppIcons::refresh));
}

// Puts one of three things into the body: a load state, a notice that the ticket was not found, or
// the thread. The first two return early and leave _thread null, so the thread is built anew when
// it is next needed.
void SupportTicketScreen::renderThread()
{
    const SupportTicketProvider &state = *_provider;
    const Translator &translator = *_app.translator;
    // Loading counts only while there is no ticket. After a reply or a close the provider runs a
    // visible load, and the thread has to stay on screen during it.
    if (QWidget *stand =
            makeLoadStateWidget(translator, {.loading = state.loading() && !state.detail(),
                                             .failed = state.error().has_value(),
                                             .errorText = state.error(),
                                             .onRetry = [this] { _provider->fetch(); }})) {
        showInBody(stand);
        return;
    }
    if (!state.detail()) {
        auto *missing = new QLabel(translator.tr(QStringLiteral("support.notFound")));
        missing->setObjectName(QStringLiteral("supportTicketNotFound"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setProperty("muted", true);
        showInBody(missing);
        return;
    }
    const int width = window() ? window()->width() : this->width();
    // The existing view is reused while the width stays the same; an ordinary reload then just
    // hands it the new messages below.
    if (!_thread || width != _builtWidth)
        buildThread(width);
    // Uses the same system time zone that buildThread() gives the bubbles, so both work with the
    // same local days.
    const QDateTime now = inZone(_app.clock->now(), QTimeZone::systemTimeZone());
    _thread->setThread(state.detail()->messages, state.pendingReply(), now);
}

// Swaps the whole content of the body. The old thread view may be part of what is cleared, so
// _thread is reset here for all callers.
void SupportTicketScreen::showInBody(QWidget *widget)
{
    clearLayout(_body);
    _thread = nullptr;
    _body->addWidget(widget);
}

void SupportTicketScreen::buildThread(int width)
{
    // Bubbles take their widest from the window's width: a new width draws the thread anew.
    const MessageBubble::Options bubbles{int(width * kBubbleShare), QTimeZone::systemTimeZone(),
                                         false};
    auto *view = new SupportThreadView(_images, *_app.translator, bubbles);
    SupportTicketProvider *provider = _provider;
    showInBody(new AppRefreshIndicator(
        _app.api->cache(), [provider]() -> QCoro::Task<void> { return provider->refreshNow(); },
        view));
    // Set after showInBody(), which has just made it null. It points at the view inside the
    // refresh indicator, not at the widget that _body holds.
    _thread = view;
    // Remembered for comparison: the resize callback and renderThread() both check the current
    // width against it.
    _builtWidth = width;
}

// Has three outcomes: nothing while no ticket is loaded, the notice for a closed ticket, and the
// reply bar for an open one. _replyBar and _closedNotice are never both set, since one is cleared
// before the other is made.
void SupportTicketScreen::renderBottom()
{
    const std::optional<SupportTicketDetail> &detail = _provider->detail();
    const bool closed = detail && detail->status == TicketStatus::closed;
    const Translator &translator = *_app.translator;
    if (!detail || closed) {
        // clearLayout() empties the whole bottom part, which is why this happens only when the bar
        // is there; otherwise each render would also remove the notice.
        if (_replyBar) {
            clearLayout(_bottom);
            _replyBar = nullptr;
        }
    }
    if (closed && !_closedNotice) {
        _closedNotice = new QWidget;
        _closedNotice->setObjectName(QStringLiteral("supportClosedNotice"));
        _closedNotice->setAttribute(Qt::WA_StyledBackground);
        auto *column = new QVBoxLayout(_closedNotice);
        column->setContentsMargins(16, 14, 16, 16);
        column->setSpacing(6);
        auto *title = new QLabel(translator.tr(QStringLiteral("support.closed")));
        title->setObjectName(QStringLiteral("supportClosedTitle"));
        title->setAlignment(Qt::AlignCenter);
        auto *hint = new QLabel(translator.tr(QStringLiteral("support.closedHint")));
        hint->setProperty("muted", true);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        auto *again = new QPushButton(translator.tr(QStringLiteral("support.newTicket")));
        again->setObjectName(QStringLiteral("supportClosedNewTicket"));
        again->setCursor(Qt::PointingHandCursor);
        // Leads to the ticket list, where a new ticket can be started, and does not open the sheet
        // from here.
        connect(again, &QPushButton::clicked, this,
                [this] { _router.go(QStringLiteral("/support")); });
        column->addWidget(title);
        column->addWidget(hint);
        column->addWidget(again, 0, Qt::AlignHCenter);
        _bottom->addWidget(_closedNotice);
    }
    if (detail && !closed) {
        // A reload may report a closed ticket as open again; the notice then makes way for a reply
        // bar.
        if (_closedNotice) {
            clearLayout(_bottom);
            _closedNotice = nullptr;
        }
        // The bar is kept from one render to the next because it holds the text being typed; a new
        // one would start empty.
        if (!_replyBar) {
            _replyBar = new SupportReplyBar(_app, _provider->replyPhotos());
            if (_attachmentsEnabled)
                _replyBar->offerPhotos();
            connect(_replyBar, &SupportReplyBar::sendRequested, this, [this] { sendReply(); });
            _bottom->addWidget(_replyBar);
        }
        // Runs on each render with an open ticket. The provider emits changed() when a send starts
        // and when it ends, which is how the bar follows it.
        _replyBar->setSending(_provider->sending());
    }
}

QCoro::Task<> SupportTicketScreen::sendReply()
{
    // There is no bar while the ticket is closed or not loaded, and so no text to send.
    if (!_replyBar)
        co_return;
    const QString text = _replyBar->text().trimmed();
    // Text of nothing but spaces or line breaks is empty after trimming and is not sent. A second
    // reply has to wait, as the provider holds a single pending one.
    if (text.isEmpty() || _provider->sending())
        co_return;
    QPointer self(this);
    const std::optional<QString> problem = co_await _provider->sendReply(text);
    if (!self)
        co_return;
    // The bar still has its text here, so after a failure the user can send the same reply again.
    if (problem) {
        showSupportSnackBar(this, *problem);
        co_return;
    }
    // The bar is looked up anew: the reload after the send may have found the ticket closed, in
    // which case renderBottom() has removed it.
    if (_replyBar)
        _replyBar->clearText();
    showSupportSnackBar(this, _app.translator->tr(QStringLiteral("support.replySent")));
}

// Asks for confirmation first and then lets the provider close the ticket. The screen can
// disappear during either wait, so self is checked after both.
QCoro::Task<> SupportTicketScreen::closeTicket()
{
    QPointer self(this);
    const Translator &translator = *_app.translator;
    ConfirmationOptions options;
    options.title = translator.tr(QStringLiteral("support.close"));
    options.message = translator.tr(QStringLiteral("support.closeConfirm"));
    options.confirmText = translator.tr(QStringLiteral("support.close"));
    const bool confirmed = co_await showConfirmationDialog(this, std::move(options));
    if (!self || !confirmed)
        co_return;
    const std::optional<QString> problem = co_await _provider->close();
    // Success needs no message: the provider's reload brings the closed status, and render() then
    // drops the close button and replaces the reply bar with the notice.
    if (self && problem)
        showSupportSnackBar(this, *problem);
}

} // namespace corvanta
