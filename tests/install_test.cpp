// Installing puts the program where it finds its web process folder: beside
// the program's own file, links followed, under the prefix and DESTDIR given.

#include <gtest/gtest.h>

#include "shell/web_process/messages.h"
#include "support/git_sandbox.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_program;

class Install : public testing_support::GitSandbox {
 protected:
  testing_support::ScopedEnv env_;
};

TEST_F(Install, PutsTheWebProcessFolderBesideTheProgram) {
  struct Case {
    std::string destdir, prefix;
  };
  const fs::path target = root() / "target";
  for (const Case& c : {Case{"", target.string()}, Case{(root() / "staged").string(), "/usr"}}) {
    SCOPED_TRACE("DESTDIR=" + c.destdir + " prefix=" + c.prefix);
    env_.set("DESTDIR", c.destdir);
    auto installed = run_program({VOSTREL_CMAKE, "--install", VOSTREL_BUILD_DIR, "--prefix", c.prefix});
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;

    const fs::path link = fs::path(c.destdir + c.prefix) / "bin" / "vostrel";
    ASSERT_TRUE(fs::is_regular_file(link)) << installed.out;
    const fs::path program = fs::canonical(link);
    EXPECT_TRUE(program.string().starts_with(fs::path(c.destdir + c.prefix).string() + "/")) << program;
    EXPECT_TRUE(fs::is_regular_file(program.parent_path() / shell::kWebProcessFolder / VOSTREL_WEB_PROCESS_LIBRARY))
        << installed.out;

    // The installed program runs: without a display it stops as the built one does.
    env_.unset("DISPLAY");
    env_.unset("WAYLAND_DISPLAY");
    auto ran = run_program({link.string()});
    EXPECT_EQ(ran.status, 101) << ran.err;
    EXPECT_NE(ran.err.find("error while running Vostrel: "), std::string::npos) << ran.err;
  }
}

}  // namespace
