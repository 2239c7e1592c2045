#pragma once
// One call from the page: a command name, its JSON arguments and a responder
// that takes exactly one answer. The responder may be called from any thread.

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "config/permissions.h"

namespace shell {

struct AppHandle;

// Success carries the answer as JSON text; failure carries one plain string.
struct Reply {
  bool ok = false;
  std::string body;
};

using Responder = std::function<void(Reply)>;

// The scopes the permission gate hands a shell command: those of its grants
// and those of its module.
struct GrantedScopes {
  config::ScopeLists command;
  config::ScopeLists global;
};

struct Invocation {
  std::string command;
  nlohmann::json args;
  std::string origin;              // the calling page's origin
  const AppHandle* app = nullptr;  // for the commands that need the application's folders
  Responder respond;
  GrantedScopes scopes = {};  // filled by the gate

  void resolve(std::string json_text) { respond(Reply{true, std::move(json_text)}); }
  void reject(std::string message) { respond(Reply{false, std::move(message)}); }
  // Resolves with the JSON text or rejects with the error string.
  void settle(std::expected<std::string, std::string> outcome) {
    if (outcome)
      resolve(std::move(*outcome));
    else
      reject(std::move(outcome.error()));
  }
};

}  // namespace shell
