// The user's regional settings, read afresh at each use so a change applies at once.
#pragma once
#include <string>

// The decimal separator; "." where the settings give none.
std::string DecimalSeparator();
