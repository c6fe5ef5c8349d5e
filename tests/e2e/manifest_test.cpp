// The manifest built into tockmere.exe names the processor the program is built
// for: Windows refuses to start a program whose manifest names another.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "system/Handle.h"
#include "tests/e2e/Driver.h"

namespace {

#if defined(_M_ARM64) || defined(__aarch64__)
// Chosen by the processor this test is compiled for, so test and program must be built for the
// same one.
constexpr const char* kArchitecture = "arm64";
#elif defined(_M_X64) || defined(__x86_64__)
constexpr const char* kArchitecture = "amd64";
#else
constexpr const char* kArchitecture = "x86";
#endif

// Loads the program as data, so none of its code runs. Failures come back as text in parentheses,
// which the assertion then prints.
std::string ManifestOf(const std::string& exe) {
    const os::UniqueLibrary image(
        LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!image) return "(cannot load " + exe + ")";
    std::string text = "(no manifest)";
    if (HRSRC found = FindResourceA(image.Get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {  // RT_MANIFEST
        // The resource carries no terminator, so its size sets the length. The text is copied
        // before the library is released.
        if (HGLOBAL data = LoadResource(image.Get(), found))
            text.assign(static_cast<const char*>(LockResource(data)), SizeofResource(image.Get(), found));
    }
    return text;
}

TEST(Manifest, NamesTheProcessorTheProgramIsBuiltFor) {
    const std::string manifest = ManifestOf(e2e::WindowsPath(TOCKMERE_EXE));
    // Searching from the program's own name keeps another identity in the manifest from being read
    // instead. Spacing and attribute order must match exactly.
    const std::string identity = "name=\"Tockmere.Tockmere\" version=\"1.0.0.0\" processorArchitecture=\"";
    const auto at = manifest.find(identity);
    ASSERT_NE(at, std::string::npos) << manifest;
    const auto from = at + identity.size();
    EXPECT_EQ(manifest.substr(from, manifest.find('"', from) - from), kArchitecture);
}

}  // namespace
