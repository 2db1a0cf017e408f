/*
 * Builds the page as one scroll area holding a header and the printers card, in a wide or a narrow
 * form. The form depends only on the widget's width, and crossing the threshold discards the whole
 * content and builds it again.
 */
#include "features/printers/screens/settings_printers_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/router/router.h"
#include "core/widgets/page_header.h"
#include "features/printers/widgets/printers_card.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

SettingsPrintersScreen::SettingsPrintersScreen(AppContext &app, Router *router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
{
    setObjectName(QStringLiteral("settingsPrintersScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    // Must exist before rebuild(), which adds the content through layout().
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void SettingsPrintersScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing 768 rebuilds: going from 700 to 760 keeps the content, going on to 800
    // replaces it. Rebuilding on every resize would throw the card away each time.
    if ((width() >= kWideFrom) != _builtWide)
        rebuild();
}

void SettingsPrintersScreen::rebuild()
{
    // Null on the first call, which delete accepts. Later the old content also leaves the layout
    // as it is destroyed.
    delete _content;
    const Translator &translator = *_app.translator;
    _builtWide = width() >= kWideFrom;
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Scrolls even when the content is short, so the page never jumps when a row is added.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _content = scroll;

    auto *page = new QWidget;
    page->setProperty("surface", QStringLiteral("page"));
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    PageHeader::Options options;
    options.title = translator.tr(QStringLiteral("printers.title"));
    options.subtitle = translator.tr(QStringLiteral("printers.desc"));
    options.backTo = QStringLiteral("/settings");
    options.router = _router;
    auto *header = new PageHeader(translator, _app.api->cache(), std::move(options));
    column->addWidget(header);
    column->addSpacing(_builtWide ? 24 : 16);
    column->addWidget(new PrintersCard(_app, _builtWide));
    column->addStretch();
    auto *holder = new QWidget;
    // On a page wider than this the column stays centred instead of stretching.
    holder->setMaximumWidth(kMaximumContentWidth);
    holder->setLayout(column);
    centre->addWidget(holder, 1, Qt::AlignTop);
    scroll->setWidget(page);
    layout()->addWidget(scroll);
}

} // namespace corvanta
