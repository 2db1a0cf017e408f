/*
 * Joins a scan session and a bar with done and save buttons into one page. Detected codes, closing
 * and saving leave through the callbacks in Actions, while rows and the state of saving come in
 * through setItems and showSave. The page keeps no list of its own and passes the rows on to the
 * session.
 */
#include "features/promotions/widgets/promo_scan_page.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/scanner/scan_session_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

PromoScanPage::PromoScanPage(AppContext &app, Actions actions, QList<ScanSessionItem> items,
                             QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("promoScanPage"));
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    // Built before the session, which takes it as a constructor argument. It reads the stored
    // _actions, since the parameter has already been moved from.
    QWidget *footer = buildFooter();
    // Promotions are set on what was scanned: nothing here waits for another dialog.
    _session =
        new ScanSessionPage(app,
                            {.title = app.translator->tr(QStringLiteral("scan.sessionTitle")),
                             .onDetect = _actions.onDetect,
                             .onClose = _actions.onClose,
                             .paused = false},
                            std::move(items), footer);
    fill->addWidget(_session);
}

QWidget *PromoScanPage::buildFooter()
{
    const Translator &translator = *_app.translator;
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(scanDoneButton(translator, QStringLiteral("promoScanDone"), _actions.onClose),
                   1);
    _save = new QPushButton(translator.tr(QStringLiteral("common.save")));
    _save->setObjectName(QStringLiteral("promoScanSave"));
    _save->setFixedHeight(48);
    connect(_save, &QPushButton::clicked, this, [this] {
        // Calls a copy, so the function object outlives the call even if the callback destroys
        // this page. An empty callback is passed over.
        const auto onSave = _actions.onSave;
        if (onSave)
            onSave();
    });
    row->addWidget(_save, 1);
    return footer;
}

void PromoScanPage::setItems(QList<ScanSessionItem> items)
{
    _session->setItems(std::move(items));
}

void PromoScanPage::showSave(bool canSave, bool saving)
{
    // The saving flag changes the icon alone, so a caller that is saving must also pass canSave as
    // false to block a second click.
    _save->setEnabled(canSave);
    _save->setIcon(saving ? busyIcon(Qt::white, 18) : glyphIcon(AppIcons::check, Qt::white, 18));
}

} // namespace corvanta
