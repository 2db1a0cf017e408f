#include "core/theme/app_theme.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The shared components are tested and pictured with the application's own theme installed, as
// they are shown to the user.
class WidgetTheme : public ::testing::Environment
{
public:
    void SetUp() override { corvanta::AppTheme::lightTheme().install(*qApp); }
};

[[maybe_unused]] const auto *const kTheme = ::testing::AddGlobalTestEnvironment(new WidgetTheme);

} // namespace
