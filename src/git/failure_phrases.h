#pragma once
// Recognising git's remote failures by their English wording (git children
// always run with English messages).

#include <string>
#include <string_view>

namespace git {

// Unicode lower case as far as matching ASCII phrases goes: ASCII letters, and
// the Kelvin sign, the one other character whose lower case is ASCII ("k").
std::string lower_case_for_matching(std::string_view text);

// The phrases are looked for only in the lines that report a failure (those
// beginning "fatal:", "error:", "remote:", "ssh:", "vostrel:", or a host's
// "user@host:" or "host[0: address]:"), outside what git quotes there, so that a branch, path or URL
// never decides the class.

// Missing or refused credentials.
bool looks_like_auth_error(std::string_view text);

// An unreachable remote, the remote runs' time-out included.
bool looks_like_network_error(std::string_view text);

}  // namespace git
