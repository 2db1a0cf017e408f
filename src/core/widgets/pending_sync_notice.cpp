/*
 * Shows a banner with a count and a send button, and hides it when there is nothing to count. The
 * number comes in through setPendingCount, which alone decides visibility and title; the button
 * only calls the given function. following() wires both ends to the application: a PendingCount
 * feeds the number and the sync engine is asked to drain.
 */
#include "core/widgets/pending_sync_notice.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/pending_count.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/stat_tone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

PendingSyncNotice::PendingSyncNotice(const Translator &translator, std::function<void()> sendNow,
                                     QWidget *parent)
    : QFrame(parent)
    , _translator(translator)
    , _sendNow(std::move(sendNow))
    , _title(new QLabel)
{
    setObjectName(QStringLiteral("pendingSyncNotice"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    auto *icon = new IconView(AppIcons::cloudOff, 20, QColor(StatTone::amber.ink));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    _title->setObjectName(QStringLiteral("pendingSyncTitle"));
    _title->setTextFormat(Qt::PlainText);
    texts->addWidget(_title);
    auto *description = new QLabel(translator.tr(QStringLiteral("sync.pendingDesc")));
    description->setObjectName(QStringLiteral("pendingSyncDescription"));
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    texts->addWidget(description);
    row->addLayout(texts, 1);

    auto *send = new QPushButton(translator.tr(QStringLiteral("sync.sendNow")));
    send->setObjectName(QStringLiteral("pendingSyncSendNow"));
    send->setProperty("variant", QStringLiteral("text"));
    connect(send, &QPushButton::clicked, this, [this] {
        // No progress of its own: the notice goes when the number falls to 0.
        if (_sendNow)
            _sendNow();
    });
    row->addWidget(send, 0, Qt::AlignVCenter);
    // Hides the notice explicitly, so that showing its parent does not show it before a number is
    // known.
    setPendingCount(std::nullopt);
}

void PendingSyncNotice::setPendingCount(std::optional<int> count)
{
    // An unknown count is treated like 0: both hide the notice.
    const int pending = count.value_or(0);
    setVisible(pending > 0);
    // A hidden notice keeps its last title, which is written anew before a count above 0 can be
    // seen.
    if (pending > 0) {
        _title->setText(
            _translator.trParams(QStringLiteral("sync.pendingTitle"),
                                 {{QStringLiteral("count"), QString::number(pending)}}));
    }
}

PendingSyncNotice *PendingSyncNotice::following(AppContext &app)
{
    // The engine is looked up at each click, so one that is set later is still found. `app` is
    // held by reference and the notice keeps a reference to its translator, so both must outlive
    // it. The notice has no parent yet; the caller has to place it.
    auto *notice = new PendingSyncNotice(*app.translator, [&app] {
        if (app.syncEngine)
            app.syncEngine->requestDrain();
    });
    // As a child of the notice, the counter lives as long as the connection that reads it. Its
    // value is not read here, so the notice stays hidden until the first change.
    auto *count = new PendingCount(app, notice);
    connect(count, &PendingCount::changed, notice,
            [notice, count] { notice->setPendingCount(count->value()); });
    return notice;
}

} // namespace corvanta
