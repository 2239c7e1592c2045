// The dispatcher: exact name matching, tasks answered once each, the two
// synchronous tour commands.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "command_table.h"
#include "settings.h"
#include "support/git_sandbox.h"

namespace {

using testing_support::GitSandbox;

// Drives the command dispatcher and the tour marker functions directly, with no shell running.
// Each call pairs an invocation with a future: the respond callback fulfils the promise behind it
// and wait takes the reply out. The dispatch result says only whether the name was claimed, so
// replies are checked separately. The tour tests run in the sandbox fixture because the marker is
// kept on disk and carries state from one command to the next.
struct Call {
  shell::Invocation invocation;
  std::future<shell::Reply> answer;
};

Call make_call(std::string command, nlohmann::json args, const shell::AppHandle* app = nullptr) {
  auto promise = std::make_shared<std::promise<shell::Reply>>();
  Call call{shell::Invocation{std::move(command), std::move(args), "vostrel://app", app, nullptr},
            promise->get_future()};
  // The callback shares ownership of the promise, which therefore outlives this function. A second
  // answer to the same call would make set_value throw.
  call.invocation.respond = [promise](shell::Reply reply) { promise->set_value(std::move(reply)); };
  return call;
}

// A timeout is only recorded, so get still blocks until a reply comes. It also empties the future,
// so a Call can be waited on once.
shell::Reply wait(Call& call) {
  EXPECT_EQ(call.answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  return call.answer.get();
}

TEST(Dispatch, UnknownNamesAreLeftToTheShell) {
  for (const char* name : {"Check_git_available", "check_git_availabl", "check_git_available ",
                           "check_git_available_", "", "plugin:app|version"}) {
    Call call = make_call(name, nlohmann::json::object());
    EXPECT_FALSE(dispatch_ipc_command(call.invocation)) << name;
    // A zero wait just polls: a name that is turned down must leave the call unanswered, not
    // answer it with an error.
    EXPECT_EQ(call.answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout) << name;
  }
}

TEST(Dispatch, ConcurrentCallsAreEachAnswered) {
  std::vector<Call> calls;
  for (int i = 0; i < 6; ++i) calls.push_back(make_call("check_git_available", {{"ignored", i}}));
  // All six are dispatched before the first wait, so they can overlap.
  for (auto& call : calls) ASSERT_TRUE(dispatch_ipc_command(call.invocation));
  for (auto& call : calls) {
    shell::Reply reply = wait(call);
    EXPECT_TRUE(reply.ok);
    EXPECT_TRUE(reply.body.starts_with(R"({"available":true,"version":"git version )")) << reply.body;
  }
}

class TourCommands : public GitSandbox {};

TEST_F(TourCommands, CheckThenMarkThenCheckAgain) {
  // The invocation holds only a pointer to app, so app must live until the reply is in.
  shell::AppHandle app{"dev.vostrel.desktop"};
  Call first = make_call("check_tour_offered", nlohmann::json::array(), &app);
  ASSERT_TRUE(dispatch_ipc_command(first.invocation));
  EXPECT_EQ(wait(first).body, "false");
  // The check answers false and yet leaves the data folder in place.
  EXPECT_TRUE(std::filesystem::is_directory(home() / ".local/share/dev.vostrel.desktop"));

  Call mark = make_call("mark_tour_offered", nlohmann::json::object(), &app);
  ASSERT_TRUE(dispatch_ipc_command(mark.invocation));
  shell::Reply marked = wait(mark);
  EXPECT_TRUE(marked.ok);
  EXPECT_EQ(marked.body, "null");

  Call second = make_call("check_tour_offered", nlohmann::json::object(), &app);
  ASSERT_TRUE(dispatch_ipc_command(second.invocation));
  EXPECT_EQ(wait(second).body, "true");
}

TEST_F(TourCommands, MarkingCutsAnExistingMarkerToNothing) {
  shell::AppHandle app{"dev.vostrel.desktop"};
  auto marker = settings::tour_marker_path(app);
  ASSERT_TRUE(marker.has_value());
  write_file(*marker, "old content");
  ASSERT_TRUE(settings::mark_tour_offered(app).has_value());
  // The 11 bytes of old content are cut to 0.
  EXPECT_EQ(std::filesystem::file_size(*marker), 0u);
}

TEST_F(TourCommands, AFolderInTheMarkersPlaceCountsButCannotBeMarked) {
  shell::AppHandle app{"dev.vostrel.desktop"};
  auto marker = settings::tour_marker_path(app);
  ASSERT_TRUE(marker.has_value());
  std::filesystem::create_directories(*marker);
  auto offered = settings::check_tour_offered(app);
  ASSERT_TRUE(offered.has_value());
  EXPECT_TRUE(*offered);
  auto marked = settings::mark_tour_offered(app);
  ASSERT_FALSE(marked.has_value());
  // Error 21 is EISDIR on Linux: a folder can't be opened for writing.
  EXPECT_NE(marked.error().find("(os error 21)"), std::string::npos) << marked.error();
}

TEST_F(TourCommands, NoDataFolderIsUnknownPath) {
  // The data folder falls back to .local/share under HOME, so both variables have to go.
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  shell::AppHandle app{"dev.vostrel.desktop"};
  EXPECT_EQ(settings::check_tour_offered(app).error(), "unknown path");
}

}  // namespace
