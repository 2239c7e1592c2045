#pragma once
// Environment changes for one test, undone when it ends, and a `git` of the
// test's own put first on PATH.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();

  void set(const std::string& name, const std::string& value);
  void unset(const std::string& name);

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  void save(const std::string& name);
};

// Writes an executable shell script named "git" into `bin_dir` and puts that
// folder first on PATH for the life of `env`. The script gets git's arguments
// ("-C", the repository path, ...).
void install_fake_git(ScopedEnv& env, const std::filesystem::path& bin_dir, const std::string& script_body);

}  // namespace testing_support
