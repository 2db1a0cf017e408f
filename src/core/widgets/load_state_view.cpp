#include "core/widgets/load_state_view.h"

#include "core/widgets/page_loader.h"
#include "core/widgets/query_error_state.h"

#include <QLabel>

namespace corvanta {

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
    if (state.empty) {
        auto *none = new QLabel(state.emptyText);
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setProperty("muted", true);
        return none;
    }
    return nullptr;
}

} // namespace corvanta
