/*
 * Shows the support tickets as cards under a header that can reload them or start a new one.
 * build() creates the widgets for the current width class and ends in render(), which updates the
 * refresh button and refills the body from the SupportProvider. The provider's changed() leads to
 * render(), while a new width class or a language change leads to build(). compose() runs the new
 * ticket sheet, passes the draft to the provider and, when an id comes back, routes to that
 * ticket.
 */
#include "features/support/screens/support_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/refresh_from_server.h"
#include "core/widgets/window_size.h"
#include "features/support/providers/support_provider.h"
#include "features/support/utils/support_diagnostics.h"
#include "features/support/widgets/new_ticket_sheet.h"
#include "features/support/widgets/support_snack_bar.h"
#include "features/support/widgets/ticket_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kCardGap = 10;
// Bottom margin inside the scrolled content, so the last card can be scrolled clear of the lower
// edge.
constexpr int kRoomBelowList = 96;
constexpr int kSquareButton = 44;

// Sorts a width into three classes: 0 below Breakpoints::medium, 1 from there on and 2 from
// Breakpoints::wide. A width equal to a breakpoint already belongs to the higher class. The wide
// test has to come first, since a wide width passes the medium test too.
int widthClass(int width)
{
    return width >= Breakpoints::wide ? 2 : width >= Breakpoints::medium ? 1 : 0;
}

} // namespace

SupportScreen::SupportScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new SupportProvider(*app.api, *app.translator, app.lifecycle, qtTickers(), this))
{
    setObjectName(QStringLiteral("supportScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _provider->startLive();
    // The provider began its first load in its own constructor, before this connection existed.
    // That first changed() is missed, and build() below makes up for it by rendering the current
    // state.
    connect(_provider, &SupportProvider::changed, this, &SupportScreen::render);
    // The layout depends on the class and not on the exact width, so a resize within one class
    // keeps the widgets.
    new WindowSize(this, [this](QSize size) {
        if (widthClass(size.width()) != _builtWidthClass)
            build();
    });
    new PageActionBinding({{PageActionKind::newItem, [this] { compose(); }},
                           {PageActionKind::refresh, [this] { refresh(); }}},
                          this);
    // render() uses _body and _refresh without a check, so they must exist before control returns
    // to the event loop and a load can emit changed().
    build();
}

void SupportScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Queued, so that build() deletes the old widgets after this event has been handled and not in
    // the middle of it.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &SupportScreen::build, Qt::QueuedConnection);
}

QCoro::Task<void> SupportScreen::refresh()
{
    QPointer self(this);
    // The toolbar button is disabled during a refresh, but the page action also leads here, so a
    // second request is turned away.
    if (_provider->refreshing())
        co_return;
    SupportProvider *provider = _provider;
    // A plain lambda, not a coroutine: it returns the provider's own task, so its capture is
    // needed only during the call.
    const ReloadOperation reload = [provider]() -> QCoro::Task<void> {
        return provider->refresh();
    };
    ApiCacheManager &cache = _app.api->cache();
    co_await refreshFromServer(cache, reload);
}

// Replaces the whole content. It is called from the constructor, on a new width class and on a
// language change, and the texts are read from the translator again each time.
void SupportScreen::build()
{
    const Translator &translator = *_app.translator;
    // When the constructor calls this, the screen has not been laid out yet, so the width of the
    // window around it decides the class.
    const int width = window() ? window()->width() : this->width();
    _builtWidthClass = widthClass(width);
    // _body belongs to the deleted content and dangles until it is assigned below, so render()
    // must not run in between. On the first build _content is null and delete does nothing.
    delete _content;

    _content = new QWidget;
    _content->setProperty("surface", QStringLiteral("page"));
    auto *column = new QVBoxLayout(_content);
    const int margin = _builtWidthClass == 2 ? 24 : 16;
    // The bottom margin is 0 so that the list reaches the lower edge; ticketList() adds its own
    // room after the last card.
    column->setContentsMargins(margin, margin, margin, 0);
    column->setSpacing(16);

    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    _refresh = new QToolButton;
    _refresh->setObjectName(QStringLiteral("supportRefresh"));
    _refresh->setToolTip(translator.tr(QStringLiteral("support.refresh")));
    // The button has an icon and no text, so assistive tools need the name set explicitly.
    _refresh->setAccessibleName(_refresh->toolTip());
    _refresh->setFixedSize(kSquareButton, kSquareButton);
    _refresh->setCursor(Qt::PointingHandCursor);
    connect(_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    actionRow->addWidget(_refresh);
    const QString newLabel = translator.tr(QStringLiteral("support.newTicket"));
    // In class 0 the label is left out and the button becomes a square with an icon; the wording
    // stays available as tooltip and accessible name.
    auto *newTicket = new QPushButton(IconView::toIcon(AppIcons::add, 18, Qt::white),
                                      _builtWidthClass >= 1 ? newLabel : QString());
    newTicket->setObjectName(QStringLiteral("supportNewTicket"));
    newTicket->setAccessibleName(newLabel);
    newTicket->setCursor(Qt::PointingHandCursor);
    if (_builtWidthClass == 0) {
        newTicket->setToolTip(newLabel);
        newTicket->setFixedSize(kSquareButton, kSquareButton);
        newTicket->setProperty("square", true);
    }
    connect(newTicket, &QPushButton::clicked, this, [this] { compose(); });
    actionRow->addWidget(newTicket);

    PageHeader::Options headerOptions;
    headerOptions.title = translator.tr(QStringLiteral("support.title"));
    headerOptions.subtitle = translator.tr(QStringLiteral("support.desc"));
    headerOptions.actions = actions;
    headerOptions.compact = _builtWidthClass == 0;
    column->addWidget(new PageHeader(translator, _app.api->cache(), std::move(headerOptions)));

    auto *body = new QWidget;
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(0, 0, 0, 0);
    // The stretch factor gives the body all the height that the header leaves.
    column->addWidget(body, 1);
    // Qt takes a deleted widget out of its layout, so after a rebuild the outer layout holds just
    // the new content.
    layout()->addWidget(_content);
    render();
}

// Follows the refreshing flag, which refreshNow() sets. The silent reloads of the ticker leave
// that flag alone, so the button does not flicker with them.
void SupportScreen::renderHeader()
{
    const bool busy = _provider->refreshing();
    _refresh->setEnabled(!busy);
    _refresh->setIcon(busy ? ProgressRing::toIcon(18, 2, QColor(AppColors::primary))
                           : IconView::toIcon(AppIcons::refresh, 20, QColor(AppColors::muted)));
}

void SupportScreen::render()
{
    renderHeader();
    // takeAt() hands over the layout item, which is deleted here, while its widget has to be
    // removed separately. The widget goes through deleteLater() because render() can run from
    // inside it: the retry action calls refresh(), which emits changed() before it first suspends,
    // and the widget that was clicked is still handling that click.
    while (QLayoutItem *item = _body->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const SupportProvider &state = *_provider;
    const Translator &translator = *_app.translator;
    // Loading counts only while there are no tickets: with three cards on screen, a visible reload
    // passes false and the cards stay. The widget returned here takes the place of the list.
    if (QWidget *stand = makeLoadStateWidget(
            translator, {.loading = state.loading() && state.tickets().isEmpty(),
                         .failed = state.error().has_value(),
                         .errorText = state.error(),
                         .onRetry = [this] { _provider->refresh(); }})) {
        _body->addWidget(stand);
        return;
    }
    _body->addWidget(state.tickets().isEmpty() ? emptyState() : ticketList());
}

// Drawn when the provider has no tickets and no load state is shown instead. Its button runs the
// same compose() as the one in the header.
QWidget *SupportScreen::emptyState()
{
    const Translator &translator = *_app.translator;
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("supportEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 48, 16, 48);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *icon = new IconView(AppIcons::supportAgent, 36, QColor(AppColors::primary));
    icon->setObjectName(QStringLiteral("supportEmptyIcon"));
    icon->setAttribute(Qt::WA_StyledBackground);
    // The square is twice the icon size of 36, which leaves room around the glyph for a styled
    // background.
    icon->setFixedSize(72, 72);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(translator.tr(QStringLiteral("support.emptyTitle")));
    title->setObjectName(QStringLiteral("supportEmptyTitle"));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *text = new QLabel(translator.tr(QStringLiteral("support.emptyDesc")));
    text->setProperty("muted", true);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // Caps the wrapped text, so its lines stay short in a wide window.
    text->setMaximumWidth(420);
    column->addWidget(text, 0, Qt::AlignHCenter);
    auto *add = new QPushButton(IconView::toIcon(AppIcons::add, 18, Qt::white),
                                translator.tr(QStringLiteral("support.newTicket")));
    add->setObjectName(QStringLiteral("supportEmptyNewTicket"));
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QPushButton::clicked, this, [this] { compose(); });
    column->addWidget(add, 0, Qt::AlignHCenter);
    return empty;
}

// Builds a new scroll area with one card per ticket, in the order the provider holds them. Cards
// are not updated in place; render() calls this again after a change.
QWidget *SupportScreen::ticketList()
{
    const Translator &translator = *_app.translator;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("supportTicketList"));
    // Lets the cards follow the width of the viewport. Without it they would keep their own size,
    // and with the horizontal bar off the part that sticks out could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *cards = new QWidget;
    cards->setProperty("surface", QStringLiteral("page"));
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, kRoomBelowList);
    column->setSpacing(kCardGap);
    for (const SupportTicket &ticket : _provider->tickets()) {
        // The id becomes a single path segment; a slash inside it would otherwise split the route
        // in two.
        const QString target = QStringLiteral("/support/") + encodePathSegment(ticket.id);
        // The target is captured by value, because ticket refers into the provider's list, which
        // the next load replaces.
        column->addWidget(
            new TicketCard(ticket, translator, [this, target] { _router.go(target); }));
    }
    // Takes up the spare height, so a few cards stay together at the top instead of spreading out.
    column->addStretch();
    scroll->setWidget(cards);
    // The indicator's callback captures the provider itself and does not go through the screen's
    // refresh().
    SupportProvider *provider = _provider;
    return new AppRefreshIndicator(
        _app.api->cache(), [provider]() -> QCoro::Task<void> { return provider->refresh(); },
        scroll);
}

// Suspends twice, for the sheet and for the request. The screen may be gone after either, so self
// is checked before a member is used.
QCoro::Task<> SupportScreen::compose()
{
    QPointer self(this);
    const std::optional<NewTicketDraft> draft = co_await showNewTicketSheet(this, _app);
    if (!self || !draft)
        co_return;
    const Translator &translator = *_app.translator;
    const QString topicId = QString(draft->topic.id);
    // The subject is not part of the typed text: it is the topic's key translated into the current
    // language.
    const QString subject = translator.tr(draft->topic.subjectKey());
    const QString body = draft->body;
    const QMap<QString, QString> context = supportDiagnostics();
    const QStringList ids = draft->attachmentIds;
    // After a successful create the provider reloads the list before it answers, so the message
    // below appears once that reload has ended.
    const std::optional<QString> id =
        co_await _provider->createTicket(topicId, subject, body, context, ids);
    if (!self)
        co_return;
    if (id && !id->isEmpty()) {
        showSupportSnackBar(this, translator.tr(QStringLiteral("support.sent")));
        const QString target = QStringLiteral("/support/") + encodePathSegment(*id);
        // Routing may take this screen away, so the message is shown first and nothing touches the
        // screen after this call.
        _router.go(target);
        co_return;
    }
    showSupportSnackBar(this, translator.tr(QStringLiteral("support.sendFailed")));
}

} // namespace corvanta
