// Checks, for tests that build the program's windows in their own process, that
// every control says what it is to a screen reader.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/Accessibility.h"
#include "tests/e2e/Driver.h"
#include "ui/Control.h"

namespace e2e {

struct ExpectedName {
    HWND window;          // a control's window, or a part of it (a spin edit's arrows)
    const ui::Control* control;  // the control it belongs to
    std::string name;
};

// The name a screen reader gets. A name the program annotated is read back from the
// platform where the platform keeps annotations, and taken as the program set it
// where it keeps none. Otherwise it is what the platform's accessible object says,
// or, where that says nothing, the window's text.
inline std::string NameToldOf(const ExpectedName& part) {
    const std::string annotated = part.control->AccessibleName();
    const std::string platform = PlatformAccessibleName(part.window);
    if (!annotated.empty()) {
        if (PlatformKeepsAnnotations()) {
            EXPECT_EQ(platform, annotated) << "annotated " << annotated;
        }
        return annotated;
    }
    return platform.empty() ? TextOf(part.window) : platform;
}

// Every child window of the form is one of `expected` (a list view's column header
// aside: its columns are named by their own texts), and each is told its name.
inline void ExpectEveryControlNamed(HWND form, const std::vector<ExpectedName>& expected) {
    for (HWND child : Children(form)) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpiA(className, "SysHeader32") == 0) continue;
        const auto found = std::find_if(expected.begin(), expected.end(),
                                        [&](const ExpectedName& e) { return e.window == child; });
        EXPECT_NE(found, expected.end()) << "a " << className << " \"" << TextOf(child) << "\" with no name expected";
    }
    for (const ExpectedName& e : expected) {
        const std::string told = NameToldOf(e);
        EXPECT_FALSE(told.empty()) << e.name;
        EXPECT_EQ(told, e.name);
    }
}

}  // namespace e2e
