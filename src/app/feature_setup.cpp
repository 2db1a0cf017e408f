#include "app/feature_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/auth/sign_in_pages.h"

namespace corvanta {

void setupFeatures(Router &router, AppContext &app)
{
    registerSignInPages(router, app);
}

} // namespace corvanta
