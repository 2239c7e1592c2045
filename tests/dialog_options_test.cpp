// Reading the native chooser's options as the page sends them.

#include <gtest/gtest.h>

#include "ipc/args.h"
#include "shell/dialog_options.h"

namespace {

using shell::OpenOptions;
using shell::read_open_options;

// Two table-driven tests hand JSON call arguments to read_open_options and check what comes back.
// The first compares the four fields of the result, and the second the exact text of the
// exception. Each row is a call of its own, and its description or JSON goes into the failure
// message, so one bad row doesn't hide the others.
struct Read {
  const char* what;
  nlohmann::json args;
  OpenOptions expected;
};

// Absent and null mean the same at both levels: no options key, options set to null and a null
// title inside it each leave the defaults in place.
TEST(DialogOptions, ReadsEachKeyAndDefaultsTheRest) {
  const std::vector<Read> cases = {
      {"no options", nlohmann::json::object(), {}},
      {"null options", {{"options", nullptr}}, {}},
      {"empty options", {{"options", nlohmann::json::object()}}, {}},
      {"a folder picker to open",
       {{"options", {{"directory", true}, {"multiple", false}, {"title", "Open a git repository"}}}},
       {"Open a git repository", "", true, false}},
      {"a folder picker with its own accept button",
       {{"options",
         {{"directory", true}, {"title", "Choose where to create the clone"}, {"acceptLabel", "Clone here"}}}},
       {"Choose where to create the clone", "Clone here", true, false}},
      {"null keys", {{"options", {{"title", nullptr}, {"acceptLabel", nullptr}, {"directory", nullptr}}}}, {}},
      {"several files", {{"options", {{"multiple", true}}}}, {"", "", false, true}},
  };
  for (const Read& c : cases) {
    OpenOptions got = read_open_options(c.args);
    EXPECT_EQ(got.title, c.expected.title) << c.what;
    EXPECT_EQ(got.accept_label, c.expected.accept_label) << c.what;
    EXPECT_EQ(got.directory, c.expected.directory) << c.what;
    EXPECT_EQ(got.multiple, c.expected.multiple) << c.what;
  }
}

// A value of the wrong type is refused, not converted: the number 3 doesn't become the text "3",
// nor "yes" true. The message names the key at fault.
TEST(DialogOptions, AKeyOfTheWrongTypeRejectsTheCall) {
  const std::vector<std::pair<nlohmann::json, std::string>> cases = {
      {{{"options", "x"}}, "invalid args `options` for command `plugin:dialog|open`: expected an object"},
      {{{"options", {{"acceptLabel", 3}}}},
       "invalid args `acceptLabel` for command `plugin:dialog|open`: invalid type: integer `3`, expected a string"},
      {{{"options", {{"title", true}}}},
       "invalid args `title` for command `plugin:dialog|open`: invalid type: boolean `true`, expected a string"},
      {{{"options", {{"directory", "yes"}}}},
       "invalid args `directory` for command `plugin:dialog|open`: invalid type: string \"yes\", expected a boolean"},
  };
  for (const auto& [args, message] : cases) {
    try {
      read_open_options(args);
      // Reached only when the call returned without throwing.
      ADD_FAILURE() << "accepted " << args.dump();
    } catch (const ipc::InvalidArgument& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
