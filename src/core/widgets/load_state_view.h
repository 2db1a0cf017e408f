#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace corvanta {

class Translator;

// Where a screen's data stands. A screen asks for the stand-in of its content and shows its own
// content when there is none, so loading, failure and emptiness look alike on every screen.
struct LoadState
{
    bool loading = false;
    // A failed load: shown with a retry control that calls `onRetry`, worded by `errorText` or,
    // without one, by the common error text.
    bool failed = false;
    std::optional<QString> errorText{};
    std::function<void()> onRetry{};
    // Nothing to show once loaded: `emptyText` stands in a muted line, under `emptyTitle` and
    // `emptyIcon` when the screen gives them.
    bool empty = false;
    QString emptyText{};
    std::optional<QString> emptyTitle{};
    std::optional<char16_t> emptyIcon{};
    // The loader's caption; "common.loading" when absent.
    std::optional<QString> loadingLabel{};
};

// The widget standing in for the content (loader, error with retry, or the empty line), or nullptr
// when the content itself should show. Loading wins over an error, an error over emptiness.
QWidget *makeLoadStateWidget(const Translator &translator, const LoadState &state);

} // namespace corvanta
