#include "system/Registry.h"

#include "system/Text.h"

namespace {

std::wstring SubKey(const std::string& path) {
    return Widen(!path.empty() && path.front() == '\\' ? std::string_view(path).substr(1) : std::string_view(path));
}

// The registry's own limit for a value name, in characters, with room for the zero.
constexpr DWORD kLongestValueName = 16384;

}  // namespace

void Registry::SetRootKey(HKEY root) {
    CloseKey();
    root_ = root;
}

bool Registry::OpenKey(const std::string& path, bool canCreate) {
    CloseKey();
    const std::wstring subKey = SubKey(path);
    HKEY key = nullptr;
    const LONG result =
        canCreate ? RegCreateKeyExW(root_, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                                    nullptr, &key, nullptr)
                  : RegOpenKeyExW(root_, subKey.c_str(), 0, access_, &key);
    if (result != ERROR_SUCCESS) return false;
    key_.Reset(key);
    return true;
}

std::vector<std::string> Registry::GetValueNames() const {
    std::vector<std::string> names;
    DWORD count = 0, longest = 0;
    if (RegQueryInfoKeyW(key_.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         &longest, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    // Both counts are in wide characters, so the buffer fits every name the key had.
    std::wstring name(longest + 1, L'\0');
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = static_cast<DWORD>(name.size());
        LONG result = RegEnumValueW(key_.Get(), i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA && name.size() < kLongestValueName) {
            // A longer name was added since the count: room for any name, and again.
            name.assign(kLongestValueName, L'\0');
            length = kLongestValueName;
            result = RegEnumValueW(key_.Get(), i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        }
        if (result != ERROR_SUCCESS) break;
        names.push_back(Narrow(std::wstring_view(name.data(), length)));
    }
    return names;
}

std::string Registry::ReadString(const std::string& name) const {
    const std::wstring wideName = Widen(name);
    DWORD type = 0, size = 0;
    LONG result = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND) return {};
    if (result != ERROR_SUCCESS) throw RegistryError("Failed to get data for '" + name + "'");
    if (size == 0) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw RegistryError("Invalid data type for '" + name + "'");
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');  // an odd last byte is no character
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    result = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                              &size);
    if (result != ERROR_SUCCESS) throw RegistryError("Failed to get data for '" + name + "'");
    data.resize(size / sizeof(wchar_t));
    return Narrow(std::wstring_view(data.c_str()));  // up to the first zero
}

std::optional<RegistryValue> Registry::ReadValue(const std::string& name) const {
    const std::wstring wideName = Widen(name);
    RegistryValue value;
    DWORD size = 0;
    LONG result = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &value.type, nullptr, &size);
    // The value may grow between the size query and the read: ask again, a few times.
    for (int attempt = 0; result == ERROR_SUCCESS && attempt < 4; ++attempt) {
        value.data.resize(size);
        result = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &value.type,
                                  size ? value.data.data() : nullptr, &size);
        if (result == ERROR_SUCCESS) {
            value.data.resize(size);
            return value;
        }
        if (result == ERROR_MORE_DATA) result = ERROR_SUCCESS;
    }
    return std::nullopt;
}

void Registry::WriteString(const std::string& name, const std::string& value) {
    // Stored as the registry keeps all text, in UTF-16: a path the ANSI code page
    // holds is stored exactly as the ANSI call stored it.
    const std::wstring data = Widen(value);
    const LONG result =
        RegSetValueExW(key_.Get(), Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (result != ERROR_SUCCESS) throw RegistryError("Failed to set data for '" + name + "'");
}
