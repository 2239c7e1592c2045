/*
 * Times work with a steady clock, sorts samples to find their middle, and points the environment
 * at a fresh git home. The environment is process-wide, so only git runs started after
 * isolated_git_home see it.
 */
#include "support/timing.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>

namespace fs = std::filesystem;

namespace bench {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Stats stats(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  // For 1, 2, 3 and 10 the middle is (2 + 3) / 2 = 2.5 and the mean 4. Pass at least one sample:
  // an empty vector has no middle.
  double middle = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  return {middle, std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size())};
}

double elapsed_ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double time_ms(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return elapsed_ms(start);
}

void write_file(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

fs::path isolated_git_home(const std::string& name_template) {
  // mkdtemp fills in the X's in place, so it needs this writable copy.
  std::string name = name_template;
  if (!mkdtemp(name.data())) std::exit(1);
  fs::path root(name);
  fs::path home = root / "home";
  fs::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
  setenv("GIT_CONFIG_GLOBAL", (home / ".gitconfig").c_str(), 1);
  write_file(home / ".gitconfig", "[user]\n\tname = Bench\n\temail = bench@example.com\n");
  // The direct runs get what the runner gives its children.
  setenv("GIT_TERMINAL_PROMPT", "0", 1);
  setenv("GIT_SSH_COMMAND", "ssh -o BatchMode=yes -o ConnectTimeout=10", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  // GNU gettext can prefer LANGUAGE to LC_ALL when it picks messages.
  unsetenv("LANGUAGE");
  return root;
}

}  // namespace bench
