/*
 * Floats one message bar at the bottom of an overlay window until its timer, its close button, its
 * action or a newer bar takes it away. `showOver` finds the window, dismisses the bar that
 * `shownOver` reports, then builds, shows and places the new one. Each of these ways out goes
 * through `dismiss`, which hides the bar at once and deletes it later. A filter on the window
 * places the bar again on every resize, and a language change rewords the close button.
 */
#include "core/widgets/app_snack_bar.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/overlay_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace corvanta {

namespace {

// Serves both to name a bar and to find it again in `shownOver`, so the two must agree.
const QString kObjectName = QStringLiteral("snackBar");

} // namespace

// The bar deletes itself, so the caller gets a guarded pointer that turns null then. It is null
// from the start when no window is found.
QPointer<AppSnackBar> AppSnackBar::showOver(QWidget *context, const QString &message,
                                            SnackBarOptions options)
{
    QWidget *window = overlayWindowOf(context);
    if (!window)
        return nullptr;
    if (AppSnackBar *shown = shownOver(window))
        shown->dismiss();
    auto *bar = new AppSnackBar(window, message, std::move(options));
    // Showing applies the style first, so `place` measures the bar with its final fonts and
    // margins.
    bar->show();
    bar->place();
    return bar;
}

QPointer<AppSnackBar> AppSnackBar::showPrintFailure(QWidget *context, const Translator &translator,
                                                    const QString &failureKey,
                                                    std::function<void()> viaSystemDialog)
{
    // The second value is `persistent`: no timer runs, so the system dialog stays on offer.
    SnackBarOptions options{SnackBarTone::error, true};
    options.action = SnackBarAction{translator.tr(QStringLiteral("printers.useSystemDialog")),
                                    std::move(viaSystemDialog)};
    return showOver(context, translator.tr(failureKey), std::move(options));
}

AppSnackBar *AppSnackBar::shownOver(QWidget *context)
{
    QWidget *window = overlayWindowOf(context);
    if (!window)
        return nullptr;
    // Bars are created as direct children of the window, so deeper levels need no search.
    const QList<AppSnackBar *> bars =
        window->findChildren<AppSnackBar *>(kObjectName, Qt::FindDirectChildrenOnly);
    // A dismissed bar remains a child until its deferred deletion runs; it is hidden by then, so
    // the visibility test passes over it.
    for (AppSnackBar *bar : bars) {
        if (bar->isVisible())
            return bar;
    }
    return nullptr;
}

AppSnackBar::AppSnackBar(QWidget *window, const QString &message, SnackBarOptions options)
    : QFrame(window)
    , _tone(options.tone)
    , _persistent(options.persistent)
    , _message(new QLabel(message, this))
{
    setObjectName(kObjectName);
    setProperty("tone",
                _tone == SnackBarTone::error ? QStringLiteral("error") : QStringLiteral("normal"));
    setAttribute(Qt::WA_StyledBackground);
    _message->setObjectName(QStringLiteral("snackBarMessage"));
    _message->setTextFormat(Qt::PlainText); // messages may carry names the user typed
    _message->setWordWrap(true);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(_message, 1);
    if (options.action) {
        _action = std::move(options.action->run);
        auto *action = new QPushButton(options.action->label, this);
        action->setObjectName(QStringLiteral("snackBarAction"));
        action->setCursor(Qt::PointingHandCursor);
        connect(action, &QPushButton::clicked, this, &AppSnackBar::runAction);
        row->addWidget(action);
    }
    // A bar has either a close button or a timer, so `_close` stays null on a bar that leaves by
    // itself.
    if (_persistent) {
        _close = new QToolButton(this);
        _close->setObjectName(QStringLiteral("snackBarClose"));
        _close->setText(QString(QChar(AppIcons::close)));
        _close->setCursor(Qt::PointingHandCursor);
        connect(_close, &QToolButton::clicked, this, &AppSnackBar::dismiss);
        row->addWidget(_close);
    } else {
        _timer.setSingleShot(true);
        connect(&_timer, &QTimer::timeout, this, &AppSnackBar::dismiss);
        _timer.start(kLifetimeMs);
    }
    window->installEventFilter(this);
    retranslate();
}

QString AppSnackBar::message() const
{
    return _message->text();
}

void AppSnackBar::dismiss()
{
    // Stopping the timer keeps it from firing on a bar already dismissed. The deletion is deferred
    // because this may run inside a click of the bar's own button, which must outlive its signal.
    _timer.stop();
    hide();
    deleteLater();
}

void AppSnackBar::runAction()
{
    // The action may open a dialog of its own: the bar is gone before it runs.
    const std::function<void()> action = _action;
    dismiss();
    if (action)
        action();
}

void AppSnackBar::place()
{
    const QWidget *window = parentWidget();
    // A window 1200 wide gives min(560, 1168) = 560 and a left edge at 320; one 400 wide gives 368
    // and a left edge at 16.
    const int width = std::min(kMaxWidth, window->width() - 2 * kMargin);
    // The message wraps, so the height depends on the width just chosen.
    const int height = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - kMargin - height, width, height);
    // Siblings created or raised since the last placing would otherwise cover the bar.
    raise();
}

bool AppSnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void AppSnackBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void AppSnackBar::retranslate()
{
    // The message and the action's label came already translated and keep their wording; only the
    // close button is worded here.
    if (!_close)
        return;
    const QString label = Translator::trOf(this, QStringLiteral("common.close"));
    _close->setAccessibleName(label);
    _close->setToolTip(label);
}

} // namespace corvanta
