/*
 * Reads the call's "options" object into an OpenOptions through the ipc argument readers, so a key
 * of the wrong type throws before the caller gets any options back.
 */
#include "shell/dialog_options.h"

#include "ipc/args.h"

namespace shell {

namespace {
constexpr std::string_view kCommand = "plugin:dialog|open";
}

OpenOptions read_open_options(const nlohmann::json& args) {
  OpenOptions options;
  const nlohmann::json* given = ipc::find_arg(args, "options");
  if (!given || given->is_null()) return options;
  if (!given->is_object()) ipc::reject_argument(kCommand, "options", "expected an object");
  // Keys are looked up in the nested object; {"multiple": true} alone leaves both texts empty and
  // directory false.
  options.title = ipc::OptionalString{"title"}.read(*given, kCommand).value_or("");
  options.accept_label = ipc::OptionalString{"acceptLabel"}.read(*given, kCommand).value_or("");
  options.directory = ipc::OptionalBool{"directory"}.read(*given, kCommand).value_or(false);
  options.multiple = ipc::OptionalBool{"multiple"}.read(*given, kCommand).value_or(false);
  return options;
}

}  // namespace shell
