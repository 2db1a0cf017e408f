#pragma once

#include "core/platform/preferences.h"

#include "support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta::test {

// Preferences in a file of their own.
class PrefsTest : public ::testing::Test
{
protected:
    QTemporaryDir _dir;
    Preferences _preferences{_dir.filePath("preferences.json")};
};

} // namespace corvanta::test
