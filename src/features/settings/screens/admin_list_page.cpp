/*
 * Lays out a scrolling page whose column holds a header at index 0, a replaceable body at index 1
 * and a stretch at the end. The subclass draws the body in render and hands it over through
 * setBody, which notes the column count it was drawn for. A resize or a language change then calls
 * render again only where the count or the language really differs. Until a first body has been
 * set, render is not called from here.
 */
#include "features/settings/screens/admin_list_page.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"

#include "core/theme/app_colors.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/window_size.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

AdminListPage::AdminListPage(AppContext &app, Router &router, ReloadOperation reload,
                             std::function<PageHeader::Options()> header, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _reload(std::move(reload))
    , _makeHeader(std::move(header))
    , _window(new WindowSize(this, [this](QSize) { fitToWindow(); }))
{
    const CentredPage frame = makeCentredPage(CentredPageOptions{});
    _column = frame.column;
    frame.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pullToRefreshWhenNarrow(app.api->cache(), _reload, frame.scroll));
    // The stretch goes in first, so that inserting the header at 0 and the body at 1 keeps it
    // last, pushing both to the top.
    _column->addStretch(1);
    buildHeader();
    fitToWindow();
}

void AdminListPage::buildHeader()
{
    // The options are made anew each time because their texts and controls belong to one language.
    // Router and refresh are filled in here and override whatever the callback set.
    PageHeader::Options options = _makeHeader();
    options.router = &_router;
    options.onRefresh = _reload;
    // Deleting the old header also takes it out of the layout, so index 0 is free again; on the
    // first call the pointer is null and nothing happens.
    delete _header;
    _header = new PageHeader(*_app.translator, _app.api->cache(), std::move(options));
    _column->insertWidget(0, _header);
    _builtLanguage = _app.translator->language();
}

void AdminListPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Once the change has reached every widget, and only for a language not yet written.
    if (event->type() == QEvent::LanguageChange) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Several events may queue up for one change; the first call stores the new
                // language in buildHeader and the rest end here.
                if (_app.translator->language() == _builtLanguage)
                    return;
                buildHeader();
                if (_body)
                    render();
            },
            Qt::QueuedConnection);
    }
}

void AdminListPage::setBody(QWidget *body)
{
    // The body must be a new widget, since the one shown is destroyed at once. Its removal from
    // the layout makes index 1 the place right under the header.
    delete _body;
    _body = body;
    _renderedColumns = cardColumns();
    _column->insertWidget(1, body);
}

int AdminListPage::cardColumns() const
{
    const int width = _window->width();
    return width >= 1280 ? 3 : width >= Breakpoints::large ? 2 : 1;
}

QWidget *AdminListPage::cardGrid(const QList<QWidget *> &cards, int columns)
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Each column gets its share even when no card fills it, so two cards in a grid of three stay
    // a third wide.
    for (int column = 0; column < columns; ++column)
        layout->setColumnStretch(column, 1);
    // Cards fill row by row: with 3 columns, card 4 lands in row 1, column 1. The column count
    // must be at least 1.
    for (qsizetype i = 0; i < cards.size(); ++i)
        layout->addWidget(cards.at(i), int(i / columns), int(i % columns));
    return grid;
}

QWidget *AdminListPage::emptyState(char16_t icon, const QString &title, const QString &description,
                                   const QString &actionLabel, std::function<void()> action)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("adminEmptyState"));
    panel->setProperty("card", true);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 40, 24, 40);
    column->setSpacing(10);
    auto *badge = new IconView(icon, 28, QColor(AppColors::muted));
    badge->setBadge({QColor(AppColors::secondary), 64, 32});
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto *heading = new QLabel(title.toUpper());
    heading->setObjectName(QStringLiteral("adminEmptyTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto *text = new QLabel(description);
    text->setObjectName(QStringLiteral("adminEmptyDescription"));
    text->setTextFormat(Qt::PlainText);
    text->setProperty("muted", true);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setMaximumWidth(320);
    // Centred at its full width, so that it wraps at 320 rather than at its shortest.
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(text, 1);
    centred->addStretch();
    column->addLayout(centred);
    auto *link = new QPushButton(actionLabel.toUpper());
    link->setObjectName(QStringLiteral("adminEmptyAction"));
    link->setProperty("variant", QStringLiteral("text"));
    link->setCursor(Qt::PointingHandCursor);
    // The panel as context ends the connection with it, so the action cannot run after the body
    // was replaced.
    QObject::connect(link, &QPushButton::clicked, panel, std::move(action));
    column->addWidget(link, 0, Qt::AlignHCenter);
    return panel;
}

void AdminListPage::fitToWindow()
{
    const int width = _window->width();
    const int padding = width >= Breakpoints::large ? 32 : width >= Breakpoints::wide ? 24 : 12;
    // Margins and spacing follow every resize, while the body is drawn again only when the column
    // count changes: going from 1100 to 1200 stays at two columns and keeps it.
    _column->setContentsMargins(padding, padding, padding, padding);
    _column->setSpacing(width >= Breakpoints::large ? 24 : 16);
    // Before the first body the page draws it itself.
    if (_body && cardColumns() != _renderedColumns)
        render();
}

} // namespace corvanta
