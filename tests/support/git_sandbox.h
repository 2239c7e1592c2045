#pragma once
// A test fixture with its own HOME, XDG folders and git configuration, and
// helpers that build real repositories with the real git program.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

struct CommandOutput {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program (looked up on PATH) in `cwd`, capturing both outputs.
CommandOutput run_program(const std::vector<std::string>& argv, const fs::path& cwd = {});

class GitSandbox : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  fs::path root() const { return root_; }
  fs::path home() const { return root_ / "home"; }

  // Runs git in `repo`; fails the test when git fails. Returns stdout with the
  // final line feed removed.
  std::string git(const fs::path& repo, const std::vector<std::string>& args);
  CommandOutput try_git(const fs::path& repo, const std::vector<std::string>& args);

  // A new repository (branch "main") under the sandbox.
  fs::path make_repo(const std::string& name = "repo");
  // A bare repository under the sandbox, to be used as a remote.
  fs::path make_bare(const std::string& name = "remote.git");
  // Writes `content` to `file` in `repo`, stages it and commits it. Returns the commit hash.
  std::string commit_file(const fs::path& repo, const std::string& file, const std::string& content,
                          const std::string& message = "");
  void write_file(const fs::path& path, const std::string& content);
  std::string read_file(const fs::path& path);

 private:
  fs::path root_;
  std::vector<std::pair<std::string, std::string>> saved_env_;
  void set_env(const std::string& name, const std::string& value);
};

}  // namespace testing_support
