#pragma once
// The permission gate in front of every call from the page: shell commands
// pass only when the grant table lists them for the calling window and
// origin; the program's own commands pass only from the program's own page.

#include <expected>
#include <string>
#include <string_view>

#include "config/permissions.h"
#include "shell/invocation.h"

namespace shell {

struct GateRequest {
  std::string_view command;  // exactly as sent
  std::string_view window;   // label of the calling window
  std::string_view webview;  // label of the calling web view
  std::string_view origin;   // origin of the calling page
};

// Carries the progress of a download to the page; never checked.
inline constexpr const char* kChannelFetchCommand = "plugin:channel|fetch";

std::string refused_text(std::string_view command);

// "*" stands for any run of characters, "/" included.
bool wildcard_match(std::string_view pattern, std::string_view text);

// The scopes a passing command may use, or the refusal text.
std::expected<GrantedScopes, std::string> check_gate(const config::AccessTable& table, const GateRequest& request);

// Whether `value` is allowed by the scope lists under `key` ("url" or "path"):
// it matches an allow pattern and no deny pattern.
bool scope_allows(const config::ScopeLists& scope, std::string_view key, std::string_view value);

}  // namespace shell
