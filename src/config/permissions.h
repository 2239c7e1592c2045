#pragma once
// What the page of window "main" may call among the shell's commands: the
// grant resolved into a table of allowed commands with their scopes. Built
// once with the application context; never changed afterwards.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace config {

// A scope value: here always a map with one key, "url" or "path", holding a pattern.
using ScopeValue = nlohmann::ordered_json;

struct ScopeLists {
  std::vector<ScopeValue> allow;
  std::vector<ScopeValue> deny;
};

enum class ExecutionContext { local, remote };

struct CommandGrant {
  std::optional<std::uint64_t> scope;    // key into AccessTable::command_scopes
  std::vector<std::string> windows;      // window-label patterns
  std::vector<std::string> webviews;     // web-view-label patterns
  ExecutionContext context = ExecutionContext::local;
  std::string remote_url_pattern;        // only for a remote context
};

struct AccessTable {
  std::map<std::string, std::vector<CommandGrant>> allowed;  // full name, e.g. "plugin:dialog|open"
  std::map<std::string, std::vector<CommandGrant>> denied;
  std::map<std::uint64_t, ScopeLists> command_scopes;
  std::map<std::string, ScopeLists> global_scopes;  // by module, e.g. "opener"
  bool app_declares_own_permissions = false;
};

// The grant of window "main": the default sets of the core modules and of the
// dialog, opener, process and updater plugins, plus opening any path.
AccessTable main_window_access();

}  // namespace config
