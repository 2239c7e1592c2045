// "plugin:memory|release": the page has let go of a large amount of data
// (it left a repository), so both processes give back what is unused once
// things have settled. Answers at once; the release itself follows later.

#include "shell/memory_release.h"
#include "shell/plugins.h"

namespace shell {

Plugin memory_plugin() {
  return Plugin{"memory",
                [](const std::string& command, Invocation& call) {
                  if (command != "release") return false;
                  release_memory_when_settled();
                  call.resolve("null");
                  return true;
                },
                ""};
}

}  // namespace shell
