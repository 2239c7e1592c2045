/*
 * Gives each test a temporary folder with its own home and git configuration, and runs the real
 * git program in it. SetUp redirects the environment and remembers the old values, which TearDown
 * puts back before deleting the folder. The repository helpers go through git(), which turns a
 * failing command into a test failure, and that in turn uses try_git and run_program.
 */
#include "support/git_sandbox.h"

#include <glib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

// The argument array borrows its pointers from argv and must end in a null pointer. The status
// stays -1 when the program cannot be started, and is also -1 when a signal ended it; otherwise it
// is the exit code.
CommandOutput run_program(const std::vector<std::string>& argv, const fs::path& cwd) {
  std::vector<gchar*> args;
  for (const auto& a : argv) args.push_back(const_cast<gchar*>(a.c_str()));
  args.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  CommandOutput result;
  if (!g_spawn_sync(cwd.empty() ? nullptr : cwd.c_str(), args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                    nullptr, &out, &err, &status, &error)) {
    result.err = error ? error->message : "spawn failed";
    if (error) g_error_free(error);
    return result;
  }
  result.status = g_spawn_check_wait_status(status, nullptr) ? 0 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  result.out = out ? out : "";
  result.err = err ? err : "";
  g_free(out);
  g_free(err);
  return result;
}

void GitSandbox::set_env(const std::string& name, const std::string& value) {
  const char* old = std::getenv(name.c_str());
  // A set variable is stored with a leading "=", so one that was set but empty is kept as "=" and
  // differs from an unset one, kept as "".
  saved_env_.emplace_back(name, old ? std::string("=") + old : "");
  setenv(name.c_str(), value.c_str(), 1);
}

void GitSandbox::SetUp() {
  char tmpl[] = "/tmp/vostrel-test-XXXXXX";
  root_ = fs::path(mkdtemp(tmpl));
  fs::create_directories(home());
  set_env("HOME", home().string());
  set_env("XDG_CONFIG_HOME", (home() / ".config").string());
  set_env("XDG_DATA_HOME", (home() / ".local/share").string());
  set_env("XDG_CACHE_HOME", (home() / ".cache").string());
  // Keeps the machine's system-wide git settings out of the tests.
  set_env("GIT_CONFIG_NOSYSTEM", "1");
  set_env("GIT_CONFIG_GLOBAL", (home() / ".gitconfig").string());
  // Commits need an identity, and the last section lets git use local paths as remotes even where
  // it refuses them by default, as in submodule clones.
  write_file(home() / ".gitconfig",
             "[user]\n\tname = Test User\n\temail = test@example.com\n"
             "[init]\n\tdefaultBranch = main\n"
             "[protocol \"file\"]\n\tallow = always\n");
}

void GitSandbox::TearDown() {
  // Goes backwards so that a variable set twice ends with its oldest value.
  for (auto it = saved_env_.rbegin(); it != saved_env_.rend(); ++it) {
    if (it->second.empty())
      unsetenv(it->first.c_str());
    else
      setenv(it->first.c_str(), it->second.substr(1).c_str(), 1);
  }
  // Cleanup errors go into ec, so they neither throw nor fail the test.
  std::error_code ec;
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

CommandOutput GitSandbox::try_git(const fs::path& repo, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"git", "-C", repo.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv);
}

std::string GitSandbox::git(const fs::path& repo, const std::vector<std::string>& args) {
  CommandOutput result = try_git(repo, args);
  std::string joined;
  for (const auto& a : args) joined += " " + a;
  EXPECT_EQ(result.status, 0) << "git" << joined << " failed: " << result.err;
  if (!result.out.empty() && result.out.back() == '\n') result.out.pop_back();
  return result.out;
}

fs::path GitSandbox::make_repo(const std::string& name) {
  fs::path repo = root_ / name;
  fs::create_directories(repo);
  git(repo, {"init", "-q", "-b", "main"});
  return repo;
}

fs::path GitSandbox::make_bare(const std::string& name) {
  fs::path repo = root_ / name;
  fs::create_directories(repo);
  git(repo, {"init", "-q", "--bare", "-b", "main"});
  return repo;
}

std::string GitSandbox::commit_file(const fs::path& repo, const std::string& file, const std::string& content,
                                    const std::string& message) {
  write_file(repo / file, content);
  // The "--" keeps a name that starts with a dash from being read as an option.
  git(repo, {"add", "--", file});
  git(repo, {"commit", "-q", "-m", message.empty() ? "change " + file : message});
  return git(repo, {"rev-parse", "HEAD"});
}

void GitSandbox::write_file(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// A missing file reads as an empty string.
std::string GitSandbox::read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testing_support
