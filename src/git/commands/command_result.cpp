/*
 * Builds the answers that git operations return, together with the command text shown beside them.
 * An operation renders its argument list with display_command, then hands that text to one of the
 * builders along with its facts or git's error text; to_json later writes the result out in a
 * fixed key order. The functions share no state.
 */
#include "git/commands/command_result.h"

#include "git/commands/pathspec.h"
#include "text.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const CommandResult& r) {
  j = nlohmann::ordered_json::object();
  j["success"] = r.success;
  j["auth_error"] = r.auth_error;
  j["network_error"] = r.network_error;
  j["conflict"] = r.conflict;
  j["non_fast_forward"] = r.non_fast_forward;
  j["raw_stderr"] = r.raw_stderr ? nlohmann::ordered_json(*r.raw_stderr) : nlohmann::ordered_json(nullptr);
  j["data"] = r.data;  // std::map order: ascending bytes
  j["command"] = r.command;
}

CommandResult ok(std::string command, nlohmann::json data) {
  CommandResult r;
  r.success = true;
  r.data = std::move(data);
  r.command = std::move(command);
  return r;
}

// Leaves all the cause flags false and data an empty object, so the text is the only detail given.
CommandResult failure(std::string command, std::string text) {
  CommandResult r;
  r.raw_stderr = without_pathspec_magic(text);
  r.command = std::move(command);
  return r;
}

CommandResult conflict(std::string command, std::string branch, std::vector<std::string> files) {
  CommandResult r;
  r.conflict = true;
  r.data = {{"branch", std::move(branch)}, {"files", std::move(files)}};
  r.command = std::move(command);
  return r;
}

CommandResult conflict_with_target(std::string command, std::string branch, std::string target,
                                   std::vector<std::string> files) {
  CommandResult r = conflict(std::move(command), std::move(branch), std::move(files));
  // Works because conflict() has already made data an object; the keys then sort as branch, files,
  // target.
  r.data["target"] = std::move(target);
  return r;
}

namespace {

bool needs_quoting(std::string_view arg) {
  if (arg.empty()) return true;
  for (char c : arg)
    if (std::string_view("\"#$&'()*;<>?[\\]`|~").find(c) != std::string_view::npos) return true;
  // Any White_Space character: trimming a one-character probe tells.
  for (std::size_t i = 0; i < arg.size();) {
    // The lead byte gives the character's length, so a multi-byte blank is probed whole: a
    // no-break space, C2 A0, is taken as two bytes.
    std::size_t len = 1;
    unsigned char c = static_cast<unsigned char>(arg[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    std::string_view ch = arg.substr(i, len);
    if (text::trim(ch).empty()) return true;
    i += len;
  }
  return false;
}

}  // namespace

std::string display_command(const std::vector<std::string>& args) {
  std::string line = "git";
  bool paths = false;  // after "--" every argument is a path
  for (const auto& given : args) {
    std::string_view arg = paths ? path_as_typed(given) : std::string_view(given);
    // Updated after arg is chosen, so the first "--" is shown as given and only later arguments go
    // through path_as_typed.
    paths = paths || given == "--";
    line.push_back(' ');
    if (!needs_quoting(arg)) {
      line += arg;
      continue;
    }
    line.push_back('"');
    for (char c : arg) {
      // Inside the quotes a backslash or quote gains a backslash: a"b c is shown as "a\"b c".
      if (c == '\\') line += "\\\\";
      else if (c == '"') line += "\\\"";
      else line.push_back(c);
    }
    line.push_back('"');
  }
  return line;
}

std::string short_hash(std::string_view hash) {
  std::string trimmed = text::trim(hash);
  std::size_t chars = 0, i = 0;
  // Counts characters, not bytes, so the cut never splits one; shorter text comes back whole.
  while (i < trimmed.size() && chars < 7) {
    unsigned char c = static_cast<unsigned char>(trimmed[i]);
    i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    ++chars;
  }
  return trimmed.substr(0, std::min(i, trimmed.size()));
}

}  // namespace git::commands
