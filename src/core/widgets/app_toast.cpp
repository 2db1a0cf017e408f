#include "core/widgets/app_toast.h"

#include "core/widgets/overlay_window.h"
#include "core/widgets/toast_stack.h"

#include <QPointer>
#include <QWidget>

namespace corvanta {

namespace {

QPointer<ToastStack> shownStack;
int nextToastSeq = 1;

} // namespace

void AppToast::success(QWidget *context, const QString &message, const SuccessToastOptions &options)
{
    show(context, {0, options.id, message, options.description, ToastType::success});
}

void AppToast::error(QWidget *context, const QString &message, const std::optional<QString> &id)
{
    show(context, {0, id, message, std::nullopt, ToastType::error});
}

void AppToast::info(QWidget *context, const QString &message)
{
    show(context, {0, std::nullopt, message, std::nullopt, ToastType::info});
}

ToastStack *AppToast::stack()
{
    return shownStack.data();
}

void AppToast::show(QWidget *context, ToastData toast)
{
    QWidget *overlay = overlayWindowOf(context);
    if (!overlay)
        return;
    // The stack stays where the first toast put it. Only when that window has gone (its
    // toasts with it) does the next toast start a new stack, so toasts never stop showing.
    if (!shownStack)
        shownStack = new ToastStack(overlay);
    toast.seq = nextToastSeq++;
    shownStack->add(toast);
}

} // namespace corvanta
