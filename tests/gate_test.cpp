// The permission gate in front of every call from the page.

#include <gtest/gtest.h>

#include "config/permissions.h"
#include "shell/app.h"
#include "shell/gate.h"

namespace {

using shell::check_gate;
using shell::GateRequest;

// Checks which page calls the permission gate lets through, using the real access table of the
// main window. from_main hands a command to check_gate, by default from the app's own origin and
// the main window, and gets back either the scopes that come with the grant or the refusal text.
// Some tests pass those scopes on to scope_allows to see which URLs and paths they admit. The
// table is built on first use and shared read-only between tests. The wildcard matcher is tested
// by itself at the end.
const config::AccessTable& table() {
  static const config::AccessTable t = config::main_window_access();
  return t;
}

// The one window name fills two fields of the request, so a case with "other" differs from the
// main window in both.
std::expected<shell::GrantedScopes, std::string> from_main(std::string_view command,
                                                           std::string_view origin = shell::kAppOrigin,
                                                           std::string_view window = "main") {
  return check_gate(table(), GateRequest{command, window, window, origin});
}

TEST(Gate, TheGrantHoldsTheDefaultSetsAndOpenPath) {
  // The exact count makes any command added to or dropped from the default sets show up here.
  EXPECT_EQ(table().allowed.size(), 105u);
  // With no deny entries, the plugin commands refused to the main window below fail for lack of a
  // grant, not because of a deny rule.
  EXPECT_TRUE(table().denied.empty());
  for (const char* name : {"plugin:dialog|open", "plugin:opener|open_url", "plugin:opener|open_path",
                           "plugin:path|join", "plugin:app|version", "plugin:updater|check",
                           "plugin:updater|download_and_install", "plugin:process|restart", "plugin:memory|release",
                           "plugin:window|title"})
    EXPECT_TRUE(from_main(name).has_value()) << name;
}

// One call that must be refused, with its fields in the order from_main takes them.
struct Refused {
  const char* command;
  const char* origin;
  const char* window;
};

class GateRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(GateRefuses, WithTheAclText) {
  const Refused& c = GetParam();
  auto result = from_main(c.command, c.origin, c.window);
  ASSERT_FALSE(result.has_value());
  // The text names only the command, so it reads the same whether the name, the origin or the
  // window was at fault.
  EXPECT_EQ(result.error(), std::string("Command ") + c.command + " not allowed by ACL");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GateRefuses,
    ::testing::Values(Refused{"plugin:window|set_title", "vostrel://app", "main"},
                      Refused{"plugin:window|close", "vostrel://app", "main"},
                      Refused{"plugin:webview|create_webview", "vostrel://app", "main"},
                      Refused{"plugin:nothing|here", "vostrel://app", "main"},
                      Refused{"plugin:Dialog|open", "vostrel://app", "main"},
                      Refused{"plugin:dialog|Open", "vostrel://app", "main"},
                      Refused{"plugin:dialog|open ", "vostrel://app", "main"},
                      Refused{"plugin:dialog|open", "https://example.com", "main"},
                      Refused{"plugin:dialog|open", "vostrel://app", "other"},
                      Refused{"status", "https://example.com", "main"},
                      Refused{"check_git_available", "vostrel://evil", "main"}));

TEST(Gate, OwnCommandsPassFromTheOwnPageEvenWhenUnknown) {
  EXPECT_TRUE(from_main("status").has_value());
  // The gate doesn't look up whether an own command exists, so an unknown one passes here.
  EXPECT_TRUE(from_main("no_such_command").has_value());
}

TEST(Gate, TheChannelFetchPassesWithoutAGrant) {
  EXPECT_TRUE(from_main(shell::kChannelFetchCommand).has_value());
}

TEST(Gate, OpenerScopesComeWithTheCommands) {
  auto url = from_main("plugin:opener|open_url");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->global.allow.size(), 4u);
  auto path = from_main("plugin:opener|open_path");
  ASSERT_TRUE(path.has_value());
  // This scope is read from the command's own part, the URL scope from the global part. The path
  // has several slashes and a space, and must match all the same.
  EXPECT_TRUE(shell::scope_allows(path->command, "path", "/home/someone/repo/conflicted file.txt"));
}

struct UrlCase {
  const char* url;
  bool allowed;
};

class OpenerUrlScope : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenerUrlScope, AllowsOnlyTheLinkSchemes) {
  // The scopes are fetched through the gate, so each case tests what the grant really carries.
  auto scopes = from_main("plugin:opener|open_url");
  ASSERT_TRUE(scopes.has_value());
  EXPECT_EQ(shell::scope_allows(scopes->global, "url", GetParam().url), GetParam().allowed) << GetParam().url;
}

// Schemes are matched by case, so HTTPS is refused where https passes. The app's own scheme is no
// link scheme either.
INSTANTIATE_TEST_SUITE_P(Cases, OpenerUrlScope,
                         ::testing::Values(UrlCase{"https://git-scm.com/downloads", true},
                                           UrlCase{"http://example.com/a/b?c", true},
                                           UrlCase{"mailto:someone@example.com", true},
                                           UrlCase{"tel:+4312345", true},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"vostrel://app/", false},
                                           UrlCase{"HTTPS://example.com", false},
                                           UrlCase{"smb://server/share", false}));

TEST(Wildcard, MatchesRunsIncludingSlashes) {
  EXPECT_TRUE(shell::wildcard_match("https://*", "https://a/b/c"));
  // A star may match nothing at all.
  EXPECT_TRUE(shell::wildcard_match("**", ""));
  // The first star takes b and the second takes d. With abcdf the closing e has nothing to match,
  // as the text ends in f.
  EXPECT_TRUE(shell::wildcard_match("a*c*e", "abcde"));
  EXPECT_FALSE(shell::wildcard_match("a*c*e", "abcdf"));
  // Without a star the pattern must cover the whole text, and here an x is left over.
  EXPECT_FALSE(shell::wildcard_match("main", "mainx"));
}

}  // namespace
