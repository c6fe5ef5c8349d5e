// Registry fixtures that remove themselves, also when a test fails: a value written
// into a key (created if missing, and then removed again), in one registry view.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "system/Handle.h"

namespace autorun_test {

inline const char* const kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline const char* const kRunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// What the test values under the real Run keys name: nothing that exists, so a
// session start of the test prefix starts nothing.
inline const char* const kNoProgram = "C:\\no such dir\\x.exe";

// A key opened for writing in one view; created if missing, and then deleted
// (with what is left below it) when the fixture ends.
class ScopedKey {
public:
    ScopedKey(HKEY root, std::string path, REGSAM view = 0) : root_(root), path_(std::move(path)), view_(view) {
        DWORD disposition = 0;
        if (RegCreateKeyExA(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, key_.Put(),
                            &disposition) == ERROR_SUCCESS)
            created_ = disposition == REG_CREATED_NEW_KEY;
    }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;
    ~ScopedKey() {
        for (const std::string& name : written_) RegDeleteValueA(key_.Get(), name.c_str());
        for (const std::wstring& name : writtenWide_) RegDeleteValueW(key_.Get(), name.c_str());
        if (created_) {
            RegDeleteTreeA(key_.Get(), nullptr);  // what a test left below it
            key_.Reset();
            RegDeleteKeyExA(root_, path_.c_str(), view_, 0);
        }
    }

    bool Ok() const { return static_cast<bool>(key_); }
    HKEY Get() const { return key_.Get(); }

    // Writes raw data; the value is removed when the fixture ends.
    bool Set(const std::string& name, DWORD type, const void* data, DWORD size) {
        written_.push_back(name);
        return RegSetValueExA(key_.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
               ERROR_SUCCESS;
    }
    bool SetText(const std::string& name, const std::string& text, DWORD type = REG_SZ) {
        return Set(name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }
    // Through the wide call, so names and text outside the ANSI code page stay as
    // they are; `data` is stored as given, with the zeros it holds and one more.
    bool SetWide(const std::wstring& name, std::wstring_view data, DWORD type = REG_SZ) {
        writtenWide_.push_back(name);
        const std::wstring stored(data);
        return RegSetValueExW(key_.Get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(stored.c_str()),
                              static_cast<DWORD>((stored.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

private:
    HKEY root_;
    std::string path_;
    REGSAM view_;
    os::UniqueKey key_;
    bool created_ = false;
    std::vector<std::string> written_;
    std::vector<std::wstring> writtenWide_;
};

}  // namespace autorun_test
