/*
 * Connects the sale area to the rest of the program: a page factory goes to the router, and two
 * functions that open sheets go into the app context. The stored functions keep a reference to the
 * context, so it must still exist whenever they are called.
 */
#include "features/pos/pos_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/pos/screens/pos_screen.h"
#include "features/pos/utils/observed_text.h"
#include "features/pos/widgets/day_close_sheet.h"
#include "features/pos/widgets/smart_link_sheet.h"

namespace corvanta {

namespace {

// The link sheet for other areas: they name a code once and hear back by product id.
QCoro::Task<> showLinkSheetFor(QWidget *parent, AppContext &app, QString code,
                               BarcodeLinkActions actions)
{
    ObservedText barcode;
    barcode.setValue(code);
    SmartLinkSheet::Callbacks callbacks{
        .onCreateNew = std::move(actions.onCreateNew),
        .onLinked = [onLinked = std::move(actions.onLinked)](const SmartSuggestion &suggestion) {
            // The callback is optional, and calling an empty one would fail.
            if (onLinked)
                onLinked(suggestion.id);
        }};
    // Awaiting here, not handing the task on, keeps the local barcode alive in the coroutine frame
    // until the sheet is done.
    co_await SmartLinkSheet::show(parent, app, barcode, std::move(callbacks));
}

} // namespace

void setupPos(Router &router, AppContext &app)
{
    router.setPage(QStringLiteral("/pos"), [](const RouteMatch &match, RouteContext &context) {
        const std::optional<QString> addBarcode = match.location.queryValue(u"addBarcode");
        return new PosScreen(*context.app, &context.router, addBarcode);
    });
    app.showBarcodeLinkSheet = [&app](QWidget *parent, QString code, BarcodeLinkActions actions) {
        return showLinkSheetFor(parent, app, std::move(code), std::move(actions));
    };
    app.showDayCloseSheet = [&app](QWidget *parent) {
        return corvanta::showDayCloseSheet(parent, app);
    };
}

} // namespace corvanta
