/*
 * Decides whether a command from a page may run and which scopes it gets. check_gate first lets
 * through the cases that need no grant, then looks the command up in the table, keeps the grants
 * that fit the caller and merges their scopes. scope_allows is the second step, for commands that
 * must judge a particular value against such lists. Both rest on wildcard_match for their
 * patterns.
 */
#include "shell/gate.h"

#include "shell/app.h"

namespace shell {
namespace {

bool is_local(std::string_view origin) { return origin == kAppOrigin; }

// The context must fit first: a remote grant does not cover the program's own origin, even with
// the pattern "*". After that one matching web view or window label is enough, and a grant that
// lists neither fits nobody.
bool grant_fits(const config::CommandGrant& grant, const GateRequest& request) {
  bool context_fits = grant.context == config::ExecutionContext::local
                          ? is_local(request.origin)
                          : !is_local(request.origin) && wildcard_match(grant.remote_url_pattern, request.origin);
  if (!context_fits) return false;
  for (const auto& pattern : grant.webviews)
    if (wildcard_match(pattern, request.webview)) return true;
  for (const auto& pattern : grant.windows)
    if (wildcard_match(pattern, request.window)) return true;
  return false;
}

void append(config::ScopeLists& into, const config::ScopeLists& from) {
  into.allow.insert(into.allow.end(), from.allow.begin(), from.allow.end());
  into.deny.insert(into.deny.end(), from.deny.begin(), from.deny.end());
}

}  // namespace

std::string refused_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

bool wildcard_match(std::string_view pattern, std::string_view text) {
  // Iterative match with backtracking to the last star.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // Lets the last star swallow one more character and tries the rest again. For "a*c" on
      // "abcbc" the star first takes "b", the pattern ends too early at the second "b", and the
      // star grows to "bcb" before the final "c" matches.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Deny entries are read first, so they win over any allow entry. An entry that is no object, or
// has no string under `key`, matches nothing; an empty allow list refuses every value.
bool scope_allows(const config::ScopeLists& scope, std::string_view key, std::string_view value) {
  auto matches = [&](const config::ScopeValue& entry) {
    if (!entry.is_object()) return false;
    auto found = entry.find(std::string(key));
    return found != entry.end() && found->is_string() && wildcard_match(found->get<std::string>(), value);
  };
  for (const auto& entry : scope.deny)
    if (matches(entry)) return false;
  for (const auto& entry : scope.allow)
    if (matches(entry)) return true;
  return false;
}

std::expected<GrantedScopes, std::string> check_gate(const config::AccessTable& table, const GateRequest& request) {
  bool shell_command = request.command.starts_with("plugin:");
  if (!shell_command && is_local(request.origin) && !table.app_declares_own_permissions) return GrantedScopes{};
  if (request.command == kChannelFetchCommand) return GrantedScopes{};

  std::string name(request.command);
  // A denied name is refused before its grants are looked at, whatever they say.
  if (table.denied.contains(name)) return std::unexpected(refused_text(name));
  auto allowed = table.allowed.find(name);
  if (allowed == table.allowed.end()) return std::unexpected(refused_text(name));

  GrantedScopes scopes;
  bool any = false;
  // Scopes of all fitting grants are joined, so a deny entry from one also limits what another
  // allows. `any` is tracked apart from the scopes because a grant may fit without having one.
  for (const auto& grant : allowed->second) {
    if (!grant_fits(grant, request)) continue;
    any = true;
    if (grant.scope)
      if (auto scope = table.command_scopes.find(*grant.scope); scope != table.command_scopes.end())
        append(scopes.command, scope->second);
  }
  if (!any) return std::unexpected(refused_text(name));

  // The module stands between "plugin:" (7 characters) and the bar: in "plugin:opener|open_url"
  // the bar is at 13, so 6 characters from 7 give "opener".
  auto bar = name.find('|');
  std::string module = bar == std::string::npos ? "" : name.substr(7, bar - 7);
  if (auto global = table.global_scopes.find(module); global != table.global_scopes.end())
    scopes.global = global->second;
  return scopes;
}

}  // namespace shell
