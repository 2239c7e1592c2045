#pragma once
// Recognising git's remote failures by their English wording (git children
// always run with English messages).

#include <string>
#include <string_view>

namespace git {

// Unicode lower case as far as matching ASCII phrases goes: ASCII letters, and
// the Kelvin sign, the one other character whose lower case is ASCII ("k").
std::string lower_case_for_matching(std::string_view text);

// Missing or refused credentials.
bool looks_like_auth_error(std::string_view text);

// An unreachable remote, the runner's time-out included.
bool looks_like_network_error(std::string_view text);

}  // namespace git
