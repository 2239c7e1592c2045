/*
 * Records a variable's previous value before each change and puts those values back when the
 * object is destroyed; the fake git changes PATH through the same record, so that is undone too.
 */
#include "support/scoped_env.h"

#include <cstdlib>
#include <fstream>

namespace testing_support {

ScopedEnv::~ScopedEnv() {
  // Newest first matters when a name was changed twice: the second record holds the first change's
  // value, and the oldest record must be applied last.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second)
      setenv(it->first.c_str(), it->second->c_str(), 1);
    else
      unsetenv(it->first.c_str());
  }
}

void ScopedEnv::save(const std::string& name) {
  const char* old = std::getenv(name.c_str());
  saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
}

void ScopedEnv::set(const std::string& name, const std::string& value) {
  save(name);
  setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::unset(const std::string& name) {
  save(name);
  unsetenv(name.c_str());
}

void install_fake_git(ScopedEnv& env, const std::filesystem::path& bin_dir, const std::string& script_body) {
  namespace fs = std::filesystem;
  fs::create_directories(bin_dir);
  fs::path script = bin_dir / "git";
  std::ofstream(script, std::ios::binary | std::ios::trunc) << "#!/bin/sh\n" << script_body << "\n";
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const char* path = std::getenv("PATH");
  // An unset PATH adds no colon.
  env.set("PATH", bin_dir.string() + (path ? ":" + std::string(path) : ""));
}

}  // namespace testing_support
