// The renderer switch is set for this program and WebKit, and taken back from
// the programs it opens for the user.

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/renderer_environment.h"

namespace {

// Looks at the environment a program launched through the context would get. GLib returns a new
// array that the caller must free, and the "=" in the prefix keeps a longer name from matching.
bool launch_environment_has(GAppLaunchContext* context, const char* name) {
  char** env = g_app_launch_context_get_environment(context);
  std::string prefix = std::string(name) + "=";
  bool found = std::any_of(env, env + g_strv_length(env), [&](const char* e) { return std::string(e).starts_with(prefix); });
  g_strfreev(env);
  return found;
}

TEST(RendererEnvironment, SetForThisProgramAndTakenBackFromOpenedOnes) {
  // The test process may have inherited the variable, and a value already set would be kept.
  g_unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
  std::vector<std::string> added = shell::tune_renderer_environment();
  EXPECT_EQ(added, std::vector<std::string>{"WEBKIT_DISABLE_DMABUF_RENDERER"});
  EXPECT_STREQ(g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1");

  GAppLaunchContext* context = shell::user_launch_context();
  EXPECT_FALSE(launch_environment_has(context, "WEBKIT_DISABLE_DMABUF_RENDERER"));
  // Shows that the switch alone was taken out, not the whole environment.
  EXPECT_TRUE(launch_environment_has(context, "PATH"));
  g_object_unref(context);
  g_unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
}

TEST(RendererEnvironment, KeepsTheUsersOwnValue) {
  // Even "0" counts as the user's choice, so nothing is reported as added.
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "0", TRUE);
  EXPECT_TRUE(shell::tune_renderer_environment().empty());
  EXPECT_STREQ(g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "0");
  g_unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
}

}  // namespace
