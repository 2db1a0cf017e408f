#include "app/feature_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/auth/sign_in_pages.h"
#include "features/pos/pos_setup.h"
#include "features/printers/printers_setup.h"
#include "features/profile/profile_setup.h"

namespace corvanta {

void setupFeatures(Router &router, AppContext &app)
{
    registerSignInPages(router, app);
    setupProfile(router, app);
    setupPos(router, app);
    setupPrinters(router, app);
}

} // namespace corvanta
