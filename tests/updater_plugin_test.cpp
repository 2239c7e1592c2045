// The updater's commands as the page calls them.

#include <gtest/gtest.h>

#include <future>

#include "config/app_context.h"
#include "shell/plugins.h"
#include "support/release_kit.h"

namespace {

// Runs one updater command against a context and plugin of its own and waits for the reply. The
// endpoints are set before setup() sees the context. The promise is shared with the reply
// callback, which may run later or on another thread, and must be called once: a second set_value
// would throw.
shell::Reply call_updater(const std::vector<std::string>& endpoints, const std::string& command,
                          nlohmann::json args = nlohmann::json::object()) {
  config::AppContext context = config::build_context(shell::AssetTable{});
  context.config.updater.endpoints = endpoints;
  shell::Plugin plugin = shell::updater_plugin();
  plugin.setup(context);
  auto answer = std::make_shared<std::promise<shell::Reply>>();
  shell::Invocation call{"plugin:updater|" + command, std::move(args), shell::kAppOrigin, nullptr,
                         [answer](shell::Reply r) { answer->set_value(std::move(r)); }};
  EXPECT_TRUE(plugin.handle(command, call));
  auto future = answer->get_future();
  EXPECT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  return future.get();
}

TEST(UpdaterPlugin, CheckAnswersTheUpdatersErrors) {
  shell::Reply insecure = call_updater({"http://127.0.0.1:1/latest.json"}, "check");
  EXPECT_FALSE(insecure.ok);
  EXPECT_EQ(insecure.body, "The configured updater endpoint must use a secure protocol like `https`.");

  std::string url = "https://127.0.0.1:" + std::to_string(testing_support::closed_loopback_port()) + "/latest.json";
  shell::Reply refused = call_updater({url}, "check");
  EXPECT_FALSE(refused.ok);
  // Only the start is compared, since the reason after the address depends on the network error.
  EXPECT_TRUE(refused.body.starts_with("could not reach " + url)) << refused.body;
}

TEST(UpdaterPlugin, InstallNeedsTheHandleOfAFoundUpdate) {
  // No check ran on this plugin, so no handle was given out, 42 included. The second call sends an
  // empty object, and its error has to name the argument.
  shell::Reply unknown = call_updater({"https://127.0.0.1:1/x"}, "download_and_install", {{"rid", 42}});
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.body, "no update was found with this handle; check again");
  shell::Reply missing = call_updater({"https://127.0.0.1:1/x"}, "download_and_install");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.body.find("rid"), std::string::npos) << missing.body;
}

}  // namespace
