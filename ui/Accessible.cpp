#include "ui/Accessible.h"

#include <initguid.h>  // defines the annotation service's identifiers here, with no import library
#include <oleacc.h>

#include <algorithm>
#include <iterator>

#include "system/Text.h"

namespace ui {

namespace {

// The window thread's COM apartment and its annotation service, made on first use
// and kept for the thread's life: windows live until the program ends, and the
// service must outlive every annotation, so nothing here is ever taken down. The
// service is created through COM, so a system without it costs one failed call.
class Services {
public:
    Services() {
        const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // A thread already in the other model can still create the service.
        if (FAILED(started) && started != RPC_E_CHANGED_MODE) return;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&props_))))
            props_ = nullptr;
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    IAccPropServices* Props() const { return props_; }

private:
    IAccPropServices* props_ = nullptr;
};

IAccPropServices* PropServices() {
    // Never destroyed: controls clearing their annotations at the program's very end
    // still find it.
    thread_local Services* const services = new Services;
    return services->Props();
}

}  // namespace

void Annotation::Remember(HWND window) {
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void Annotation::SetName(HWND window, const std::string& name) {
    name_ = name;
    if (!window) return;
    Remember(window);
    if (IAccPropServices* props = PropServices())
        props->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                              Widen(name).c_str());
}

void Annotation::SetRole(HWND window, long role) {
    if (!window) return;
    Remember(window);
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = role;
    if (IAccPropServices* props = PropServices())
        props->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, value);
}

void Annotation::Clear() {
    if (windows_.empty()) return;
    IAccPropServices* props = PropServices();
    const MSAAPROPID set[] = {PROPID_ACC_NAME, PROPID_ACC_ROLE};
    for (HWND window : windows_)
        if (props && IsWindow(window))
            props->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, set,
                                  static_cast<int>(std::size(set)));
    windows_.clear();
}

}  // namespace ui
