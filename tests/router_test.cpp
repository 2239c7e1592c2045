// Where a call goes: the gate first, then the plugin or the program's handler,
// and the shell's core plugins "app" and "path".

#include <gtest/gtest.h>

#include "config/app_context.h"
#include "shell/router.h"

namespace {

// reply stays empty until someone answers the call, and reached keeps the order of arrival. A call
// stopped at the gate has a reply and an empty reached.
struct Routed {
  std::optional<shell::Reply> reply;
  std::vector<std::string> reached;  // "plugin:<command>" or "handler:<command>"
};

// Sends one call through the real access rules with a stand-alone "dialog" plugin and a handler
// that knows just "status". Both note the call before deciding, so even an unknown command shows
// up in reached.
Routed route(const std::string& command, nlohmann::json args = nlohmann::json::object(),
             const std::string& origin = shell::kAppOrigin) {
  static const config::AppContext context = config::build_context(shell::AssetTable{});
  Routed routed;
  std::vector<shell::Plugin> plugins{shell::Plugin{"dialog",
                                                   [&](const std::string& c, shell::Invocation& call) {
                                                     routed.reached.push_back("plugin:" + c);
                                                     call.resolve("\"picked\"");
                                                     return c == "open";
                                                   },
                                                   "", nullptr}};
  // Adds "app" and "path" next to the dialog plugin. No "window" plugin is registered, which one
  // of the tests below relies on.
  shell::add_core_plugins(plugins, context);
  shell::InvokeHandler handler = [&](shell::Invocation& call) {
    routed.reached.push_back("handler:" + call.command);
    if (call.command != "status") return false;
    call.resolve("[]");
    return true;
  };
  shell::Invocation call{command, std::move(args), origin, nullptr, [&](shell::Reply r) { routed.reply = r; }};
  shell::route_invocation(context.access, plugins, handler, call);
  return routed;
}

TEST(Router, GrantedCallsReachTheirPlugin) {
  Routed r = route("plugin:dialog|open");
  EXPECT_EQ(r.reached, std::vector<std::string>{"plugin:open"});
  EXPECT_EQ(r.reply->body, "\"picked\"");
}

TEST(Router, RefusedCallsReachNobody) {
  // One reason each: a command in the wrong case, a window command that isn't granted, and a
  // foreign origin for a plugin command and for one of the program's own.
  for (auto [command, origin] : std::vector<std::pair<std::string, std::string>>{
           {"plugin:dialog|Open", shell::kAppOrigin},
           {"plugin:window|set_title", shell::kAppOrigin},
           {"plugin:dialog|open", "https://example.com"},
           {"status", "https://example.com"}}) {
    Routed r = route(command, nlohmann::json::object(), origin);
    EXPECT_TRUE(r.reached.empty()) << command;
    ASSERT_TRUE(r.reply) << command;
    EXPECT_FALSE(r.reply->ok);
    EXPECT_EQ(r.reply->body, "Command " + command + " not allowed by ACL");
  }
}

TEST(Router, OwnCommandsGoToTheHandlerAndUnknownOnesAreNotFound) {
  EXPECT_EQ(route("status").reply->body, "[]");
  Routed unknown = route("no_such_command");
  // An unknown name without a plugin prefix passes the gate and reaches the handler; its false
  // becomes "not found".
  EXPECT_EQ(unknown.reached, std::vector<std::string>{"handler:no_such_command"});
  EXPECT_EQ(unknown.reply->body, "command no_such_command not found");
  // Granted, but without a plugin to take it. The answer is therefore "not found" and not the
  // gate's refusal.
  EXPECT_EQ(route("plugin:window|title").reply->body, "command plugin:window|title not found");
}

TEST(Router, CorePlugins) {
  EXPECT_EQ(route("plugin:app|version").reply->body, "\"0.3.2\"");
  // The join also resolves "..": /home/u/repo/../other/f.txt loses "repo" and becomes
  // /home/u/other/f.txt.
  EXPECT_EQ(route("plugin:path|join", {{"paths", {"/home/u", "repo", "../other", "f.txt"}}}).reply->body,
            "\"/home/u/other/f.txt\"");
  // A number where a list belongs gets an error reply.
  Routed bad = route("plugin:path|join", {{"paths", 5}});
  EXPECT_FALSE(bad.reply->ok);
}

}  // namespace
