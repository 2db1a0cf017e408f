/*
 * Checks how darkTitleBarWanted reads the user's app theme setting: 0 means dark, another number
 * light, and text or a missing value means unknown. The cases write to the real registry key of
 * the current user, so ThemeValue saves the value first and restores it when the test ends.
 */
#include "check.h"

#include "host/win/title_bar_theme.h"

#include <optional>
#include <vector>

namespace {

const wchar_t *const kThemeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t *const kValueName = L"AppsUseLightTheme";

// Sets the user's app theme value for one test and puts back what was there.
class ThemeValue
{
public:
    ThemeValue()
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, kThemeKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &_key, nullptr);
        DWORD size = 0;
        // With no buffer the first query reports just the type and the size; the second one
        // fetches the data into a buffer of that size.
        if (RegQueryValueExW(_key, kValueName, nullptr, &_savedType, nullptr, &size) ==
            ERROR_SUCCESS) {
            _saved.resize(size);
            RegQueryValueExW(_key, kValueName, nullptr, &_savedType, _saved.data(), &size);
            _hadValue = true;
        }
    }

    ~ThemeValue()
    {
        // Where no value existed before, the one left by the test is deleted. After the last case
        // it is already gone, and the failed deletion is ignored.
        if (_hadValue)
            RegSetValueExW(_key, kValueName, 0, _savedType, _saved.data(),
                           static_cast<DWORD>(_saved.size()));
        else
            RegDeleteValueW(_key, kValueName);
        RegCloseKey(_key);
    }

    ThemeValue(const ThemeValue &) = delete;
    ThemeValue &operator=(const ThemeValue &) = delete;

    void setDword(DWORD value)
    {
        RegSetValueExW(_key, kValueName, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value),
                       sizeof(value));
    }

    void setText(const wchar_t *text)
    {
        // The registry counts bytes and wants the terminator included: L"0" is two characters, so
        // 4 bytes.
        RegSetValueExW(_key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                       static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    }

    void remove() { RegDeleteValueW(_key, kValueName); }

private:
    HKEY _key = nullptr;
    bool _hadValue = false;
    DWORD _savedType = REG_NONE;
    std::vector<BYTE> _saved;
};

// Puts the three possible answers into words, so that a failed comparison reads clearly.
std::string describe(std::optional<bool> dark)
{
    return dark ? (*dark ? "dark" : "light") : "unknown";
}

} // namespace

WIN_TEST(followsTheAppThemeSetting)
{
    // One guard serves the whole table, so each case replaces the value of the case before it and
    // the original returns only at the end.
    ThemeValue theme;
    const struct
    {
        const char *name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(ThemeValue &);
        std::optional<bool> expected;
    } cases[] = {
        {"dark theme", [](ThemeValue &v) { v.setDword(0); }, true},
        {"light theme", [](ThemeValue &v) { v.setDword(1); }, false},
        {"any other number", [](ThemeValue &v) { v.setDword(2); }, false},
        {"not a number", [](ThemeValue &v) { v.setText(L"0"); }, std::nullopt},
        {"no setting", [](ThemeValue &v) { v.remove(); }, std::nullopt},
    };
    for (const auto &c : cases) {
        corvanta::wintest::ScopedCase scope(c.name);
        c.set(theme);
        CHECK_EQ(describe(corvanta::win::darkTitleBarWanted()), describe(c.expected));
    }
}
