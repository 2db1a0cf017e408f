/*
 * Reads the resources built into the running program and checks its icon, its manifest and its
 * version block. Icon and manifest come as views of the loaded module, the version block as a
 * buffer that ownVersionInfo fills from the program's file. Pointers from versionValue lead into
 * that buffer, so it has to outlive them.
 */
#include "check.h"

#include "host/win/resources/resource_ids.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

#pragma pack(push, 2)
// Packed to two bytes, the header takes 6 bytes and an entry 14, so a group with one icon is 20
// bytes long. Default alignment would pad the entry to 16 and break the size check.
struct IconGroupHeader
{
    WORD reserved;
    WORD type;
    WORD count;
};

struct IconGroupEntry
{
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// The view points into the module's own memory, so nothing is copied or has to be freed. A
// resource that is not found gives an empty view.
std::string_view resourceBytes(const wchar_t *name, const wchar_t *type)
{
    const HRSRC found = FindResourceW(nullptr, name, type);
    if (found == nullptr)
        return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    return {static_cast<const char *>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

std::vector<BYTE> ownVersionInfo()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A size of 0 means there is no version block; the empty buffer then skips the second call.
    std::vector<BYTE> info(GetFileVersionInfoSizeW(path, nullptr));
    if (info.empty() || !GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data()))
        return {};
    return info;
}

// The caller picks Value to fit the path, as the type is not checked here. The result is null when
// the buffer is empty or the path is not found.
template <typename Value>
const Value *versionValue(std::vector<BYTE> &info, const wchar_t *path)
{
    void *value = nullptr;
    UINT size = 0;
    if (info.empty() || !VerQueryValueW(info.data(), path, &value, &size) || size == 0)
        return nullptr;
    return static_cast<const Value *>(value);
}

} // namespace

WIN_TEST(carriesOneLargeIcon)
{
    const std::string_view group = resourceBytes(MAKEINTRESOURCEW(CORVANTA_ICON_ID), RT_GROUP_ICON);
    CHECK(group.size() == sizeof(IconGroupHeader) + sizeof(IconGroupEntry));
    if (group.size() != sizeof(IconGroupHeader) + sizeof(IconGroupEntry))
        return;
    const auto *header = reinterpret_cast<const IconGroupHeader *>(group.data());
    // The entries follow the header directly, which holds only with the packing above.
    const auto *entry = reinterpret_cast<const IconGroupEntry *>(header + 1);
    CHECK_EQ(header->count, 1);
    CHECK_EQ(entry->width, 0); // 256 is written as 0
    CHECK_EQ(entry->height, 0);
    CHECK_EQ(entry->bitCount, 32);
    CHECK(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(CORVANTA_ICON_ID), IMAGE_ICON, 256,
                     256, 0) != nullptr);
}

WIN_TEST(carriesTheManifest)
{
    const std::string_view manifest =
        resourceBytes(CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    // Only these pieces are searched for, so other parts of the manifest can change freely.
    for (const char *part :
         {"level=\"asInvoker\" uiAccess=\"false\"", ">PerMonitorV2</dpiAwareness>",
          "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"}) {
        corvanta::wintest::ScopedCase scope(part);
        CHECK(manifest.find(part) != std::string_view::npos);
    }
}

WIN_TEST(carriesTheVersionBlock)
{
    std::vector<BYTE> info = ownVersionInfo();
    const auto *fixed = versionValue<VS_FIXEDFILEINFO>(info, L"\\");
    CHECK(fixed != nullptr);
    if (fixed != nullptr) {
        CHECK_EQ(fixed->dwFileVersionMS, DWORD(MAKELONG(0, 1)));
        CHECK_EQ(fixed->dwFileVersionLS, DWORD(MAKELONG(24, 2)));
        CHECK_EQ(fixed->dwProductVersionMS, DWORD(MAKELONG(0, 1)));
        CHECK_EQ(fixed->dwProductVersionLS, DWORD(MAKELONG(24, 2)));
        CHECK_EQ(fixed->dwFileType, DWORD(VFT_APP));
        CHECK_EQ(fixed->dwFileOS, DWORD(VOS__WINDOWS32));
    }

    const auto *translation = versionValue<WORD>(info, L"\\VarFileInfo\\Translation");
    // Language first, then code page. 1252 is 04e4 in hexadecimal, which gives the 040904e4 in the
    // string paths below.
    CHECK(translation != nullptr && translation[0] == 0x0409 && translation[1] == 1252);

    const struct
    {
        const wchar_t *key;
        std::wstring expected;
    } strings[] = {
        {L"CompanyName", L"Corvanta"},          {L"FileDescription", L"Corvanta"},
        {L"FileVersion", L"1.0.2+24"},          {L"InternalName", L"corvanta"},
        {L"OriginalFilename", L"corvanta.exe"}, {L"ProductName", L"Corvanta"},
        {L"ProductVersion", L"1.0.2+24"},
    };
    for (const auto &s : strings) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + s.key;
        const auto *value = versionValue<wchar_t>(info, path.c_str());
        // The keys are plain ASCII, so narrowing them character by character loses nothing.
        corvanta::wintest::ScopedCase scope(std::string(s.key, s.key + wcslen(s.key)));
        CHECK(value != nullptr && s.expected == value);
    }
}
