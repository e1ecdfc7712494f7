// What the program takes from the user's regional settings. The interface
// fills it at start-up; until then the defaults below hold.
#pragma once

#include <string_view>

namespace kx {

// The user's decimal separator, at most 9 characters; "." by default. An
// empty separator restores the default.
void SetUserDecimalSeparator(std::string_view separator);
const char* UserDecimalSeparator();

}  // namespace kx
