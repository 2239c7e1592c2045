#include "support/history.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace bench {

int shell(const std::string& command) { return std::system(command.c_str()); }

namespace {

// A small deterministic generator, so every run builds the same history.
struct Lcg {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  std::uint32_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  }
};

}  // namespace

// A main line with up to six feature branches open at a time; each branch
// takes a few commits and is merged back with a merge commit, sometimes two
// at once (an octopus). Every 1000th main commit is tagged; origin/main
// trails main by 40 commits, so the newest ones count as unpushed.
void generate_history(const fs::path& repo, std::uint64_t total) {
  fs::create_directories(repo);
  shell("git init -q -b main '" + repo.string() + "'");
  // A large top pad spares fast-import thousands of tiny heap growths, which
  // are slow on some virtual machines.
  FILE* in = popen(("MALLOC_TOP_PAD_=1073741824 git -C '" + repo.string() + "' fast-import --quiet --done").c_str(),
                   "w");
  if (!in) throw std::runtime_error("cannot start git fast-import");

  struct Branch {
    std::uint64_t tip = 0;  // mark of its newest commit, 0 before the first
    std::uint64_t base = 0;
    int commits = 0;
  };
  Lcg rng;
  std::uint64_t mark = 0;
  std::uint64_t main_tip = 0;
  std::vector<std::uint64_t> main_marks;
  std::vector<Branch> open(6);
  auto emit = [&](const std::string& ref, std::uint64_t from, const std::vector<std::uint64_t>& merges,
                  const std::string& subject) {
    ++mark;
    const std::uint64_t when = 1'000'000'000ULL + mark * 60;
    std::string s = "commit " + ref + "\nmark :" + std::to_string(mark) + "\n";
    s += "author Dev " + std::to_string(mark % 17) + " <dev@example.com> " + std::to_string(when) + " +0000\n";
    s += "committer Dev <dev@example.com> " + std::to_string(when) + " +0000\n";
    s += "data " + std::to_string(subject.size()) + "\n" + subject + "\n";
    if (from) s += "from :" + std::to_string(from) + "\n";
    for (std::uint64_t m : merges) s += "merge :" + std::to_string(m) + "\n";
    const std::string content = std::to_string(mark) + "\n";
    s += "M 100644 inline file" + std::to_string(mark % 64) + ".txt\ndata " + std::to_string(content.size()) + "\n" +
         content + "\n";
    std::fwrite(s.data(), 1, s.size(), in);
    return mark;
  };

  while (mark < total) {
    const std::uint32_t roll = rng.next() % 100;
    const std::size_t b = rng.next() % open.size();
    Branch& branch = open[b];
    const std::string branch_ref = "refs/heads/feature-" + std::to_string(b);
    if (roll < 45 || !main_tip) {
      main_tip = emit("refs/heads/main", main_tip, {}, "main work " + std::to_string(mark));
      main_marks.push_back(main_tip);
    } else if (roll < 85) {
      if (!branch.tip) branch.base = main_tip;
      branch.tip = emit(branch_ref, branch.tip ? branch.tip : branch.base, {}, "feature work " + std::to_string(mark));
      ++branch.commits;
    } else if (branch.commits >= 2) {
      std::vector<std::uint64_t> merged{branch.tip};
      branch = Branch{};
      Branch& other = open[(b + 1) % open.size()];
      if (roll > 97 && other.commits >= 2) {  // now and then an octopus
        merged.push_back(other.tip);
        other = Branch{};
      }
      main_tip = emit("refs/heads/main", main_tip, merged, "merge " + std::to_string(mark));
      main_marks.push_back(main_tip);
    }
    if (!main_marks.empty() && main_marks.size() % 1000 == 0 && main_marks.back() == mark) {
      const std::string tag = "reset refs/tags/v" + std::to_string(main_marks.size() / 1000) + "\nfrom :" +
                              std::to_string(mark) + "\n\n";
      std::fwrite(tag.data(), 1, tag.size(), in);
    }
  }
  const std::uint64_t pushed = main_marks[main_marks.size() > 40 ? main_marks.size() - 41 : 0];
  const std::string remote = "reset refs/remotes/origin/main\nfrom :" + std::to_string(pushed) + "\n\ndone\n";
  std::fwrite(remote.data(), 1, remote.size(), in);
  if (pclose(in) != 0) throw std::runtime_error("git fast-import failed");
}

fs::path cached_history(std::uint64_t total) {
  const fs::path repo = fs::path("/tmp/vostrel-graph-bench") / std::to_string(total);
  if (!fs::exists(repo / ".git" / "vostrel-bench-complete")) {
    fs::remove_all(repo);
    std::cout << "generating " << total << " commits in " << repo << " …" << std::endl;
    const auto start = std::chrono::steady_clock::now();
    generate_history(repo, total);
    std::FILE* done = std::fopen((repo / ".git" / "vostrel-bench-complete").c_str(), "w");
    if (done) std::fclose(done);
    std::cout << "generated in " << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
              << " s" << std::endl;
  }
  return repo;
}

}  // namespace bench
