#include "app/feature_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/profile/profile_setup.h"

namespace corvanta {

void setupFeatures(Router &router, AppContext &app)
{
    // Each feature adds its setup call here, such as setupSignIn(router, app).
    setupProfile(router, app);
}

} // namespace corvanta
