/*
 * Runs a card that offers a Windows update and follows its installation. Two timers call check();
 * an update that is found is kept in _update and moves _phase to offered, and the primary button
 * starts install(), for the first try and for a retry alike. What the card shows is derived from
 * _phase, _update and _progress in redraw(), so a change to one of them must be followed by a
 * redraw. Both coroutines can outlive the widget and hold a QPointer to it across their waits.
 */
#include "core/layout/windows_update_banner.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace corvanta {

namespace {

constexpr int kMaxWidth = 380;

} // namespace

WindowsUpdateBanner::WindowsUpdateBanner(Service service, const Translator &translator,
                                         QWidget *parent, std::chrono::milliseconds firstCheck,
                                         std::chrono::milliseconds repeatCheck)
    : QWidget(parent)
    , _service(std::move(service))
    , _translator(translator)
    , _title(new QLabel)
    , _subtitle(new QLabel)
    , _status(new QLabel)
    , _failed(new QLabel)
    , _bar(new QProgressBar)
    , _later(new QPushButton)
    , _primary(new QPushButton)
{
    setObjectName(QStringLiteral("windowsUpdateBanner"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("card", true);
    setMaximumWidth(kMaxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new IconView(AppIcons::update, 24, QColor(AppColors::primary)), 0,
                       Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    _title->setObjectName(QStringLiteral("updateTitle"));
    _title->setProperty("textStyle", QStringLiteral("titleSmall"));
    titles->addWidget(_title);
    _subtitle->setObjectName(QStringLiteral("updateSubtitle"));
    _subtitle->setProperty("muted", true);
    titles->addWidget(_subtitle);
    heading->addLayout(titles, 1);
    column->addLayout(heading);
    _status->setObjectName(QStringLiteral("updateStatus"));
    _bar->setTextVisible(false);
    _bar->setFixedHeight(6);
    _bar->setRange(0, 1000);
    column->addWidget(_bar);
    column->addWidget(_status);
    _failed->setObjectName(QStringLiteral("updateFailed"));
    column->addWidget(_failed);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    _later->setObjectName(QStringLiteral("updateLater"));
    _later->setProperty("variant", QStringLiteral("text"));
    _primary->setObjectName(QStringLiteral("updateInstall"));
    actions->addWidget(_later);
    actions->addWidget(_primary);
    column->addLayout(actions);
    connect(_later, &QPushButton::clicked, this, &WindowsUpdateBanner::dismiss);
    connect(_primary, &QPushButton::clicked, this, [this] { install(); });
    // The card stays above every page while the language changes: its texts follow.
    connect(translator.notifier(), &TranslatorNotifier::languageChanged, this,
            &WindowsUpdateBanner::redraw);

    // Both timers start together: with a first check after 10 seconds and a repeat of one hour,
    // checks fall due at 10 seconds, 1 hour, 2 hours and so on, for as long as the card exists.
    _firstCheck.setSingleShot(true);
    _firstCheck.setInterval(firstCheck);
    _repeatCheck.setInterval(repeatCheck);
    connect(&_firstCheck, &QTimer::timeout, this, [this] { check(); });
    connect(&_repeatCheck, &QTimer::timeout, this, [this] { check(); });
    _firstCheck.start();
    _repeatCheck.start();
    redraw();
}

// The timers drop the returned task, so no caller would see an exception: a failure ends in a
// debug line and the card keeps its state. A check that finds nothing keeps it too, along with an
// earlier offer. No check begins during a download or an installation.
QCoro::Task<> WindowsUpdateBanner::check()
{
    if (_phase == Phase::downloading || _phase == Phase::installing)
        co_return;
    QPointer<WindowsUpdateBanner> self(this);
    try {
        std::optional<WindowsUpdate> found = co_await _service.check();
        if (!self || !found)
            co_return;
        _update = std::move(found);
        // Brings back a card that was dismissed or had failed, since neither clears _update nor
        // stops the repeat timer.
        setPhase(Phase::offered);
    } catch (const std::exception &error) {
        qDebug("Windows update check failed: %s", error.what());
    } catch (...) {
        qDebug("Windows update check failed");
    }
}

QCoro::Task<> WindowsUpdateBanner::install()
{
    if (!_update)
        co_return;
    // Reset before the phase changes, because setPhase() redraws at once and a retry would show
    // the share of the last try.
    _progress = 0;
    setPhase(Phase::downloading);
    QPointer<WindowsUpdateBanner> self(this);
    try {
        // Made before the wait: GCC 12 destroys temporaries of a co_await expression twice.
        std::function<void(double)> progress = [self](double share) {
            if (!self)
                return;
            self->_progress = share;
            // A full share ends the download phase. _phase is set directly, as the one redraw
            // below serves both values.
            if (share >= 1)
                self->_phase = Phase::installing;
            self->redraw();
        };
        // The service gets a copy; _update stays for the texts and for another try.
        WindowsUpdate update = *_update;
        QCoro::Task<> running = _service.install(std::move(update), std::move(progress));
        co_await std::move(running);
    } catch (...) {
        // Reported even when the card is gone; only the change of phase needs the widget.
        ErrorReporter::report(std::current_exception(), QStringLiteral("Windows update install"));
        if (self)
            setPhase(Phase::failed);
    }
}

void WindowsUpdateBanner::dismiss()
{
    setPhase(Phase::hidden);
}

void WindowsUpdateBanner::setPhase(Phase phase)
{
    _phase = phase;
    redraw();
}

void WindowsUpdateBanner::redraw()
{
    // Without an update the card stays hidden in every phase, and the texts below need its
    // version.
    setVisible(_phase != Phase::hidden && _update);
    if (!_update)
        return;
    _title->setText(_translator.tr(QStringLiteral("update.windows.title")));
    _failed->setText(_translator.tr(QStringLiteral("update.windows.failed")));
    _later->setText(_translator.tr(QStringLiteral("update.windows.later")));
    _subtitle->setText(_translator.trParams(QStringLiteral("update.windows.ready"),
                                            {{QStringLiteral("version"), _update->version}}));
    const bool busy = _phase == Phase::downloading || _phase == Phase::installing;
    _bar->setVisible(busy);
    _status->setVisible(busy);
    _failed->setVisible(_phase == Phase::failed);
    _later->setVisible(!busy);
    _primary->setVisible(!busy);
    if (_phase == Phase::downloading) {
        // Set again here, as an earlier installing phase may have left the range at 0 to 0. A
        // share of 0.426 puts the bar at 426 and the text at 43 percent.
        _bar->setRange(0, 1000);
        _bar->setValue(int(std::lround(std::clamp(_progress, 0.0, 1.0) * 1000)));
        _status->setText(_translator.trParams(
            QStringLiteral("update.windows.downloading"),
            {{QStringLiteral("percent"), QString::number(std::lround(_progress * 100))}}));
    } else if (_phase == Phase::installing) {
        // With both ends at 0 QProgressBar shows a busy indicator instead of a share.
        _bar->setRange(0, 0);
        _status->setText(_translator.tr(QStringLiteral("update.windows.installing")));
    }
    _primary->setText(_translator.tr(_phase == Phase::failed
                                         ? QStringLiteral("update.windows.retry")
                                         : QStringLiteral("update.windows.install")));
    // Rows come and go with the phase, so the card is fitted again to those that are left.
    adjustSize();
}

} // namespace corvanta
