// The program's version resource, compiled into this test exactly as into Drovan.exe, read back
// the way the about box reads it: the fixed file information of the file's own resource.
#include "drovan/BuildConfig.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Reads this test executable's own version information block. An empty vector means the size query
// or the read failed, and each test turns that into an assertion failure.
std::vector<unsigned char> ownVersionResource() {
    wchar_t path[MAX_PATH] = {};
    // A null module handle names the running executable itself.
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    EXPECT_GT(length, 0u);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    std::vector<unsigned char> data(size);
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, data.data())) {
        data.clear();
    }
    return data;
}

TEST(VersionResource, FileVersionIsTheProjectVersion) {
    std::vector<unsigned char> resource = ownVersionResource();
    ASSERT_FALSE(resource.empty()) << "no version resource";
    VS_FIXEDFILEINFO *info = nullptr;
    UINT infoSize = 0;
    // The root path gives the fixed file information structure; the size check that follows comes
    // before any of its fields are read.
    ASSERT_TRUE(
        VerQueryValueW(resource.data(), L"\\", reinterpret_cast<void **>(&info), &infoSize));
    ASSERT_GE(infoSize, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    const std::string version = std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
                                std::to_string(LOWORD(info->dwFileVersionLS));
    EXPECT_EQ(version, drovan::build::kVersion);
    // The literal pins the version as well, so a version change must update the build constant,
    // the resource and this line together.
    EXPECT_EQ(version, "1.3.0.0");
    EXPECT_EQ(info->dwProductVersionMS, info->dwFileVersionMS);
    EXPECT_EQ(info->dwProductVersionLS, info->dwFileVersionLS);
}

TEST(VersionResource, NamesTheProduct) {
    std::vector<unsigned char> resource = ownVersionResource();
    ASSERT_FALSE(resource.empty());
    wchar_t *value = nullptr;
    UINT length = 0;
    // The returned pointer points into `resource`, which stays alive for the whole test.
    ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\StringFileInfo\\040904E4\\ProductName",
                               reinterpret_cast<void **>(&value), &length));
    EXPECT_EQ(std::wstring(value), L"Drovan (Pellimore)");
    ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\StringFileInfo\\040904E4\\FileVersion",
                               reinterpret_cast<void **>(&value), &length));
    EXPECT_EQ(std::wstring(value), L"1.3.0.0");
}

} // namespace
