#pragma once
// The options of the native chooser, "plugin:dialog|open", as the page sends
// them under "options".

#include <string>

#include <nlohmann/json.hpp>

namespace shell {

struct OpenOptions {
  std::string title;
  std::string accept_label;  // the accept button's text; "" leaves the chooser's own
  bool directory = false;
  bool multiple = false;
};

// Absent or null options, and absent or null keys, read as the defaults; a
// key of the wrong type rejects the call (ipc::InvalidArgument).
OpenOptions read_open_options(const nlohmann::json& args);

}  // namespace shell
