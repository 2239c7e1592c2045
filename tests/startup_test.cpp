// Start-up failures end the process with status 101 and say why.

#include <gtest/gtest.h>

#include "support/git_sandbox.h"

namespace {

using testing_support::GitSandbox;

class Startup : public GitSandbox {};

TEST_F(Startup, WithoutADisplayItStopsWithStatus101) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  auto result = testing_support::run_program({VOSTREL_BINARY});
  EXPECT_EQ(result.status, 101);
  EXPECT_NE(result.err.find("error while running Vostrel: "), std::string::npos) << result.err;
}

}  // namespace
