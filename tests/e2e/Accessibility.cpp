/*
 * Reads a window's name and role from the accessible object of its client area, and finds out
 * whether the platform keeps annotated names. Each query makes its own Accessible, which holds the
 * object until the query returns; a failure comes back as an empty name or role 0. The annotation
 * probe reads through the same name query as the tests, so its answer holds for what they would
 * see.
 */
#include "tests/e2e/Accessibility.h"

#include <initguid.h>
#include <oleacc.h>

#include "system/Handle.h"

namespace e2e {

namespace {

// The client area's accessible object, released with this.
class Accessible {
public:
    explicit Accessible(HWND window) {
        // The objects come through COM; the thread may have started it already.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // A failed request leaves the pointer null, so callers test the object before they use ->.
        if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                              reinterpret_cast<void**>(&object_))))
            object_ = nullptr;
    }
    ~Accessible() {
        if (object_) object_->Release();
    }
    // A copy would release the same reference a second time.
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;
    IAccessible* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    IAccessible* object_ = nullptr;
};

// Asks about the object itself rather than one of its numbered children.
VARIANT Self() {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// The first conversion only measures: one wide character can take several bytes, as "é" takes two.
std::string Utf8(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

}  // namespace

std::string PlatformAccessibleName(HWND window) {
    Accessible object(window);
    if (!object) return {};
    BSTR name = nullptr;
    // S_FALSE also counts as success but means there is no name, hence the comparison with S_OK.
    if (object->get_accName(Self(), &name) != S_OK || !name) return {};
    const std::string text = Utf8(name, static_cast<int>(SysStringLen(name)));
    SysFreeString(name);
    return text;
}

long PlatformAccessibleRole(HWND window) {
    Accessible object(window);
    if (!object) return 0;
    VARIANT role{};
    if (object->get_accRole(Self(), &role) != S_OK) return 0;
    // A role may also come as a string, which is reported as 0 and freed by VariantClear.
    const long value = role.vt == VT_I4 ? role.lVal : 0;
    VariantClear(&role);
    return value;
}

bool PlatformKeepsAnnotations() {
    // The probe runs on the first call only; later calls return the stored answer.
    static const bool keeps = [] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IAccPropServices* props = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&props))))
            return false;
        const os::UniqueWindow probe(CreateWindowExW(0, L"STATIC", L"unannotated", WS_POPUP, 0, 0, 10, 10, nullptr,
                                                     nullptr, nullptr, nullptr));
        bool kept = false;
        if (probe) {
            // The annotation differs from the window's own text, so reading it back proves that it
            // was kept.
            if (SUCCEEDED(props->SetHwndPropStr(probe.Get(), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                PROPID_ACC_NAME, L"annotated")))
                kept = PlatformAccessibleName(probe.Get()) == "annotated";
            const MSAAPROPID name[] = {PROPID_ACC_NAME};
            // Cleared while the probe window still exists.
            props->ClearHwndProps(probe.Get(), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, name, 1);
        }
        props->Release();
        return kept;
    }();
    return keeps;
}

}  // namespace e2e
