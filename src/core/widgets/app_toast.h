#pragma once

#include "core/widgets/toast_card.h"

#include <QString>

#include <optional>

class QWidget;

namespace corvanta {

class ToastStack;

// The one way to tell the user how an action went: a short card in the top right corner of the
// window that closes by itself after four seconds. Program-wide: the first toast places the stack
// in the main window of its context, and every later toast joins that stack whatever its
// context. Messages are translated by the caller and shown as plain text.
struct SuccessToastOptions
{
    std::optional<QString> description = std::nullopt; // a second line
    std::optional<QString> id = std::nullopt;
};

class AppToast
{
public:
    static void success(QWidget *context, const QString &message,
                        const SuccessToastOptions &options = {});
    static void error(QWidget *context, const QString &message,
                      const std::optional<QString> &id = std::nullopt);
    static void info(QWidget *context, const QString &message);

    // The stack in use, or nullptr before the first toast was shown.
    static ToastStack *stack();

private:
    static void show(QWidget *context, ToastData toast);
};

} // namespace corvanta
