/*
 * Lists a registry key's values as name and text rows, one view after another, leaving the wording
 * of the data to ValueText.
 */
#include "autorun/RunKey.h"

#include "autorun/ValueText.h"
#include "system/Registry.h"

namespace autorun {

std::vector<Row> ReadRows(HKEY root, const std::string& path, const std::vector<REGSAM>& views) {
    std::vector<Row> rows;
    for (REGSAM view : views) {
        Registry registry;
        registry.SetRootKey(root);
        // The view is part of the access mask, so each view needs its own open.
        registry.SetAccess(KEY_READ | view);
        if (!registry.OpenKey(path, false)) continue;
        for (const std::string& name : registry.GetValueNames()) {
            const auto value = registry.ReadValue(name);
            rows.push_back({name, value ? ValueText(value->type, value->data) : std::string()});
        }
    }
    return rows;
}

}  // namespace autorun
