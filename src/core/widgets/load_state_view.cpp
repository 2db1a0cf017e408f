/*
 * Picks the widget that stands in for a screen's content from the flags of a LoadState. The flags
 * are tested in order of precedence and the first one set decides, so several may be set at once.
 * The widgets are built without a parent, so the caller has to put the result into a layout or
 * delete it.
 */
#include "core/widgets/load_state_view.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/query_error_state.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QLabel *wrappedCentredLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QWidget *emptyState(const LoadState &state)
{
    // Plain text format keeps markup characters in the given text from being read as rich text.
    QLabel *text = wrappedCentredLabel(state.emptyText);
    text->setProperty("muted", true);
    // With neither title nor icon the bare label is the whole widget, so it has neither the
    // margins nor the object names of the full block.
    if (!state.emptyTitle && !state.emptyIcon)
        return text;
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("emptyState"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(8);
    if (state.emptyIcon) {
        auto *icon = new IconView(*state.emptyIcon, 40, QColor(AppColors::faint));
        icon->setObjectName(QStringLiteral("emptyStateIcon"));
        column->addWidget(icon, 0, Qt::AlignHCenter);
    }
    if (state.emptyTitle) {
        QLabel *title = wrappedCentredLabel(*state.emptyTitle);
        title->setObjectName(QStringLiteral("emptyStateTitle"));
        title->setProperty("textStyle", QStringLiteral("titleMedium"));
        column->addWidget(title);
    }
    // Named only inside the block, so a lone line cannot be found as "emptyStateText".
    text->setObjectName(QStringLiteral("emptyStateText"));
    column->addWidget(text);
    return empty;
}

} // namespace

QWidget *makeLoadStateWidget(const Translator &translator, const LoadState &state)
{
    if (state.loading) {
        PageLoader::Options options;
        options.label = state.loadingLabel;
        return new PageLoader(translator, options);
    }
    if (state.failed) {
        QueryErrorState::Options options;
        options.onRetry = state.onRetry;
        options.message = state.errorText;
        return new QueryErrorState(translator, std::move(options));
    }
    if (state.empty)
        return emptyState(state);
    return nullptr;
}

} // namespace corvanta
