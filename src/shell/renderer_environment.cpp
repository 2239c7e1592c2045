/*
 * Sets one WebKit variable unless the user already has it, and remembers its name so that launch
 * contexts can unset it again.
 */
#include "shell/renderer_environment.h"

#include <glib.h>

namespace shell {
namespace {

constexpr const char* kDmaBufSwitch = "WEBKIT_DISABLE_DMABUF_RENDERER";

std::vector<std::string>& set_by_us() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

std::vector<std::string> tune_renderer_environment() {
  std::vector<std::string> added;
  // Any existing value counts as the user's, even an empty one. A second call finds our own value
  // here, so the name is never recorded twice.
  if (!g_getenv(kDmaBufSwitch) && g_setenv(kDmaBufSwitch, "1", FALSE)) {
    added.emplace_back(kDmaBufSwitch);
    set_by_us().emplace_back(kDmaBufSwitch);
  }
  return added;
}

GAppLaunchContext* user_launch_context() {
  GAppLaunchContext* context = g_app_launch_context_new();
  for (const std::string& name : set_by_us()) g_app_launch_context_unsetenv(context, name.c_str());
  return context;
}

}  // namespace shell
