#include "system/Registry.h"

#include <cstring>

namespace {

std::string WithoutLeadingSeparator(const std::string& path) {
    return !path.empty() && path.front() == '\\' ? path.substr(1) : path;
}

}  // namespace

void Registry::SetRootKey(HKEY root) {
    CloseKey();
    root_ = root;
}

bool Registry::OpenKey(const std::string& path, bool canCreate) {
    CloseKey();
    const std::string subKey = WithoutLeadingSeparator(path);
    HKEY key = nullptr;
    const LONG result =
        canCreate ? RegCreateKeyExA(root_, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                                    nullptr, &key, nullptr)
                  : RegOpenKeyExA(root_, subKey.c_str(), 0, access_, &key);
    if (result != ERROR_SUCCESS) return false;
    key_.Reset(key);
    return true;
}

std::vector<std::string> Registry::GetValueNames() const {
    std::vector<std::string> names;
    DWORD count = 0, longest = 0;
    if (RegQueryInfoKeyA(key_.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         &longest, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    std::string name(longest + 1, '\0');
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = longest + 1;
        if (RegEnumValueA(key_.Get(), i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name.data(), length);
    }
    return names;
}

std::string Registry::ReadString(const std::string& name) const {
    DWORD type = 0, size = 0;
    LONG result = RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND) return {};
    if (result != ERROR_SUCCESS) throw RegistryError("Failed to get data for '" + name + "'");
    if (size == 0) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw RegistryError("Invalid data type for '" + name + "'");
    std::string data(size, '\0');
    result = RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(data.data()), &size);
    if (result != ERROR_SUCCESS) throw RegistryError("Failed to get data for '" + name + "'");
    data.resize(strnlen(data.data(), size));
    return data;
}

std::optional<RegistryValue> Registry::ReadValue(const std::string& name) const {
    RegistryValue value;
    DWORD size = 0;
    LONG result = RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &value.type, nullptr, &size);
    // The value may grow between the size query and the read: ask again, a few times.
    for (int attempt = 0; result == ERROR_SUCCESS && attempt < 4; ++attempt) {
        value.data.resize(size);
        result = RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &value.type,
                                  size ? value.data.data() : nullptr, &size);
        if (result == ERROR_SUCCESS) {
            value.data.resize(size);  // text may come back shorter than announced
            return value;
        }
        if (result == ERROR_MORE_DATA) result = ERROR_SUCCESS;
    }
    return std::nullopt;
}

void Registry::WriteString(const std::string& name, const std::string& value) {
    const LONG result =
        RegSetValueExA(key_.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    if (result != ERROR_SUCCESS) throw RegistryError("Failed to set data for '" + name + "'");
}
