// Which way the page's memory is released: chosen by the environment for the
// benchmarks, otherwise the program's own way while its web process folder
// is there.

#include <gtest/gtest.h>

#include "shell/memory_release.h"

namespace {

using shell::PageMemoryRelease;

TEST(PageMemoryRelease, ChoiceAndFolderGiveTheWayInUse) {
  struct Case {
    const char* chosen;
    bool folder;
    PageMemoryRelease way;
  };
  for (const Case& c : {
           Case{nullptr, true, PageMemoryRelease::extension},
           Case{"", true, PageMemoryRelease::extension},
           Case{"extension", true, PageMemoryRelease::extension},
           Case{"unknown", true, PageMemoryRelease::extension},
           Case{"settings", true, PageMemoryRelease::pressure_settings},
           Case{"settings", false, PageMemoryRelease::pressure_settings},
           Case{nullptr, false, PageMemoryRelease::none},
           Case{"extension", false, PageMemoryRelease::none},
       }) {
    const auto folder = c.folder ? std::optional<std::filesystem::path>("/opt/vostrel/web-process") : std::nullopt;
    EXPECT_EQ(shell::page_memory_release(c.chosen, folder), c.way)
        << (c.chosen ? c.chosen : "(unset)") << (c.folder ? " with" : " without") << " the folder";
  }
}

}  // namespace
