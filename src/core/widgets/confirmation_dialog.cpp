/*
 * Asks a yes-or-no question in a sheet and hands the answer to an awaiting caller.
 * showConfirmationDialog first looks for a preset answer, else builds a dialog and awaits
 * answer(), which reads the value given to closeWith. A press on confirm accepts at once when
 * there is no action; otherwise runAction holds the dialog busy and accepts only if the action
 * completes. While _busy is set, confirm and reject do nothing.
 */
#include "core/widgets/confirmation_dialog.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/eliding_button.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <utility>

namespace corvanta {

namespace {

constexpr int kDialogIconSize = 28;
constexpr int kDialogBadgeSize = 56;
constexpr int kDialogPadding = 24;
constexpr int kDialogSpinnerSize = 16;
constexpr qreal kSpinnerStroke = 2;

// One slot for the whole process: the next question takes the answer and leaves it empty, and
// setting it again before then replaces the earlier answer.
std::optional<bool> nextAnswer;

QRgb accentOf(ConfirmationVariant variant)
{
    return variant == ConfirmationVariant::destructive ? AppColors::error : AppColors::primary;
}

char16_t defaultIconOf(ConfirmationVariant variant)
{
    return variant == ConfirmationVariant::destructive ? AppIcons::warningAmber : AppIcons::info;
}

QLabel *centredText(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText); // may name a product, a customer or a user
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

ElidingButton *button(const QString &objectName, QWidget *parent)
{
    auto *button = new ElidingButton(parent);
    button->setObjectName(objectName);
    return button;
}

// Style sheet rules that select on a dynamic property are not matched again when the property
// changes; unpolishing and polishing makes the style look at it anew.
void restyle(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

// The options come by value because the coroutine may outlive the caller's own copy while it is
// suspended.
QCoro::Task<bool> showConfirmationDialog(QWidget *context, ConfirmationOptions options)
{
    // The preset is emptied before the action is awaited, so a question asked by the action itself
    // does not receive the same answer.
    if (const std::optional<bool> answer = ConfirmationDialog::takeNextAnswer()) {
        if (!*answer || !options.onConfirm)
            co_return *answer;
        try {
            co_await options.onConfirm();
        } catch (...) {
            ErrorReporter::report(std::current_exception(),
                                  QStringLiteral("showConfirmationDialog onConfirm"));
            co_return false;
        }
        co_return true;
    }
    auto *dialog = new ConfirmationDialog(context, std::move(options));
    const bool confirmed = co_await dialog->answer();
    co_return confirmed;
}

QCoro::Task<bool> showDiscardChangesDialog(QWidget *context)
{
    const auto text = [context](const char *key) {
        return Translator::trOf(context, QString::fromLatin1(key));
    };
    // The texts are looked up here, before anything is awaited, and stay in that language while
    // the dialog is open.
    ConfirmationOptions options;
    options.title = text("form.discardTitle");
    options.message = text("form.discardDesc");
    options.confirmText = text("form.discardConfirm");
    options.cancelText = text("form.keepEditing");
    options.icon = AppIcons::editOff;
    options.variant = ConfirmationVariant::destructive;
    co_return co_await showConfirmationDialog(context, std::move(options));
}

ConfirmationDialog::ConfirmationDialog(QWidget *context, ConfirmationOptions options)
    : SheetDialog(context, kMaximumWidth)
    , _options(std::move(options))
    , _cancel(button(QStringLiteral("confirmationCancel"), this))
    , _confirm(button(QStringLiteral("confirmationConfirm"), this))
{
    setObjectName(QStringLiteral("confirmationDialog"));
    panel()->setObjectName(QStringLiteral("confirmationPanel"));
    const bool destructive = _options.variant == ConfirmationVariant::destructive;
    panel()->setProperty("variant", destructive ? QStringLiteral("destructive") : QString());

    const QColor accent(accentOf(_options.variant));
    auto *icon = new IconView(_options.icon.value_or(defaultIconOf(_options.variant)),
                              kDialogIconSize, accent, this);
    icon->setObjectName(QStringLiteral("confirmationIcon"));
    QColor tint = accent;
    tint.setAlphaF(0.12f);
    icon->setBadge({tint, kDialogBadgeSize, kDialogBadgeSize / 2});

    _cancel->setProperty("variant", QStringLiteral("outlined"));
    if (destructive)
        _confirm->setProperty("variant", QStringLiteral("destructive"));
    connect(_cancel, &QPushButton::clicked, this, &ConfirmationDialog::reject);
    connect(_confirm, &QPushButton::clicked, this, &ConfirmationDialog::confirm);

    // Equal halves of the row, whatever their labels.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_confirm, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kDialogPadding, kDialogPadding, kDialogPadding, kDialogPadding);
    layout->setSpacing(0);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(centredText(QStringLiteral("confirmationTitle"), _options.title, this));
    layout->addSpacing(8);
    layout->addWidget(centredText(QStringLiteral("confirmationMessage"), _options.message, this));
    layout->addSpacing(kDialogPadding);
    layout->addLayout(buttons);

    retranslate();
}

QCoro::Task<bool> ConfirmationDialog::answer()
{
    // An invalid QVariant converts to false, so a sheet that closes without a value counts as not
    // confirmed.
    const QVariant value = co_await ask();
    co_return value.toBool();
}

// Has no busy check of its own: confirm has made it already, and runAction ends the busy state
// before calling.
void ConfirmationDialog::accept()
{
    closeWith(true);
}

// Ignored while the action runs, because the action is not cancelled by closing and its outcome
// decides the answer.
void ConfirmationDialog::reject()
{
    if (!_busy)
        closeWith(false);
}

void ConfirmationDialog::setNextAnswer(bool confirmed)
{
    nextAnswer = confirmed;
}

std::optional<bool> ConfirmationDialog::takeNextAnswer()
{
    return std::exchange(nextAnswer, std::nullopt);
}

void ConfirmationDialog::confirm()
{
    // Keeps a second press from starting the action twice.
    if (_busy)
        return;
    if (!_options.onConfirm) {
        accept();
        return;
    }
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, and runAction catches what the action throws.
    runAction();
}

QCoro::Task<void> ConfirmationDialog::runAction()
{
    // The dialog can be destroyed while the action is awaited. The guard lives in the coroutine's
    // frame, so it can still be tested afterwards, and no member may be touched after the await
    // until it has been.
    QPointer<ConfirmationDialog> self(this);
    setBusy(true);
    bool completed = true;
    try {
        co_await _options.onConfirm();
    } catch (...) {
        // The action tells the user about its own failures; the dialog only stays open.
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("showConfirmationDialog onConfirm"));
        completed = false;
    }
    if (!self)
        co_return;
    // Runs after a failure too, which gives the buttons back so that the user can try again or
    // cancel.
    setBusy(false);
    if (completed)
        accept();
}

void ConfirmationDialog::setBusy(bool busy)
{
    _busy = busy;
    setDismissible(!busy);
    _cancel->setEnabled(!busy);
    _confirm->setEnabled(!busy);
    _confirm->setProperty("busy", busy);
    _confirm->setIcon(busy ? ProgressRing::toIcon(kDialogSpinnerSize, kSpinnerStroke,
                                                  QColor(AppColors::onPrimary))
                           : QIcon());
    _confirm->setIconSize(QSize(kDialogSpinnerSize, kDialogSpinnerSize));
    // Has to follow the change of the busy property, since polishing matches the rules against the
    // value it finds then.
    restyle(_confirm);
    _confirm->setFullText(_options.confirmText.toUpper());
}

void ConfirmationDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    SheetDialog::changeEvent(event);
}

// Only the cancel label can change with the language, and only when the caller gave none; the
// other texts arrive translated and are kept as they are.
void ConfirmationDialog::retranslate()
{
    const QString cancel =
        _options.cancelText.value_or(Translator::trOf(this, QStringLiteral("common.cancel")));
    _cancel->setFullText(cancel.toUpper());
    _confirm->setFullText(_options.confirmText.toUpper());
}

} // namespace corvanta
