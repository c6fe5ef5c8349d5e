// Access to one registry key under a root, made for one use and released after it.
// Names, paths and text are UTF-8; the registry is reached through its wide calls.
#pragma once
#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "system/Handle.h"

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value as stored: its type and its bytes. Text types (REG_SZ, REG_EXPAND_SZ,
// REG_MULTI_SZ) are UTF-16, as the registry keeps them.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
};

class Registry {
public:
    Registry() = default;  // root HKEY_CURRENT_USER, no key open

    // Closes any open key.
    void SetRootKey(HKEY root);
    HKEY RootKey() const { return root_; }

    // Rights asked for by later opens (with a view flag, if any). Unless set, what
    // this object's operations use: querying and setting values, nothing more (no
    // subkeys, no deleting, no changing the key's security), so that a key the user
    // may not fully control still opens. A caller that only reads or only writes asks
    // for that alone.
    void SetAccess(REGSAM access) { access_ = access; }

    // Path from the root, with or without a leading '\'. A missing or refused key
    // gives false and raises nothing.
    bool OpenKey(const std::string& path, bool canCreate);
    bool HasOpenKey() const { return static_cast<bool>(key_); }
    void CloseKey() { key_.Reset(); }

    // All value names of the open key, in the registry's enumeration order.
    std::vector<std::string> GetValueNames() const;

    // Text of a string value, up to its first zero; a missing or empty value reads as "".
    std::string ReadString(const std::string& name) const;

    // Type and bytes of a value of any type; nothing when it is missing or cannot be read.
    std::optional<RegistryValue> ReadValue(const std::string& name) const;

    // Writes a REG_SZ value with its terminating zero, replacing one of the same name.
    void WriteString(const std::string& name, const std::string& value);

private:
    HKEY root_ = HKEY_CURRENT_USER;
    REGSAM access_ = KEY_QUERY_VALUE | KEY_SET_VALUE;
    os::UniqueKey key_;
};
