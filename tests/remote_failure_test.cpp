// Classifying a failed pull or push from git's standard error, and the probe
// that tells whether the rejected branch was moved back.

#include <gtest/gtest.h>

#include <random>

#include "git/commands/remote_failure.h"
#include "git/failure_phrases.h"
#include "git/runner.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"
#include "support/loopback.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;
using git::commands::from_remote_failure;

enum class Kind { kAuth, kNetwork, kNonFastForward, kPlain };

// The name is also used as the suffix of the generated test name, so it must be unique and hold
// only letters, digits and underscores.
struct StderrCase {
  const char* name;
  std::string stderr_text;
  Kind kind;
};

void PrintTo(const StderrCase& c, std::ostream* os) { *os << c.name; }

Kind kind_of(const CommandResult& r) {
  // The flags are bools added up as numbers, so a sum above 1 means that two classes were claimed
  // at once. Conflict and success take part in the sum although they have no Kind of their own;
  // the caller checks separately that both are false.
  int flags = r.auth_error + r.network_error + r.non_fast_forward + r.conflict + r.success;
  EXPECT_LE(flags, 1);
  if (r.auth_error) return Kind::kAuth;
  if (r.network_error) return Kind::kNetwork;
  if (r.non_fast_forward) return Kind::kNonFastForward;
  return Kind::kPlain;
}

// A `git` that only leaves a mark, so that a run would show.
class Classification : public testing_support::GitSandbox, public ::testing::WithParamInterface<StderrCase> {
 protected:
  void SetUp() override {
    GitSandbox::SetUp();
    // The mark is written into the folder given as the second argument of the run. The test passes
    // root() as the repository and looks for the mark there, so a change in how git is called
    // could hide a run from this check.
    testing_support::install_fake_git(env_, root() / "bin", "touch \"$2/git-ran\"; exit 1");
  }
  // Held as a member so that the changed environment lasts beyond SetUp and through the test body.
  testing_support::ScopedEnv env_;
};

TEST_P(Classification, FirstMatchingClassDecides) {
  const StderrCase& c = GetParam();
  // A bare remote name: the rewound probe answers false without running git.
  CommandResult r = from_remote_failure(root().string(), "git push", c.stderr_text, "origin");
  EXPECT_EQ(kind_of(r), c.kind);
  EXPECT_FALSE(r.success);
  EXPECT_FALSE(r.conflict);
  EXPECT_EQ(r.command, "git push");
  EXPECT_FALSE(fs::exists(root() / "git-ran"));
  // The answer's shape depends on the class. Login and network failures give the remote and leave
  // git's text out, a refused update adds whether the branch was moved back, and a plain failure
  // has no data but keeps the text unchanged, letter case included.
  switch (c.kind) {
    case Kind::kAuth:
    case Kind::kNetwork:
      EXPECT_EQ(r.data.dump(), R"({"remote":"origin"})");
      EXPECT_FALSE(r.raw_stderr.has_value());
      break;
    case Kind::kNonFastForward:
      EXPECT_EQ(r.data.dump(), R"({"remote":"origin","rewound":false})");
      EXPECT_FALSE(r.raw_stderr.has_value());
      break;
    case Kind::kPlain:
      EXPECT_EQ(r.data.dump(), "{}");
      EXPECT_EQ(r.raw_stderr, c.stderr_text);
      break;
  }
}

// Login phrases are tried before network ones: a refused ssh key also prints "Could not read from
// remote repository", which on its own means a network failure. Matching ignores letter case, and
// the Kelvin sign, U+212A, is lowered to "k". Its literal is split after \xAA because the "e" that
// follows would be read as another hex digit. A refused update needs the "[rejected]" line
// together with "fetch first" or "non-fast-forward"; "stale info" in that place, or the words in a
// hint, leave the failure plain.
INSTANTIATE_TEST_SUITE_P(
    Table, Classification,
    ::testing::Values(
        StderrCase{"authentication_failed", "fatal: Authentication failed for 'https://example.com/r.git/'\n",
                   Kind::kAuth},
        StderrCase{"upper_case", "FATAL: AUTHENTICATION FAILED\n", Kind::kAuth},
        StderrCase{"http_403",
                   "remote: Permission to team/r.git denied to someone.\n"
                   "fatal: unable to access 'https://example.com/team/r.git/': The requested URL returned error: 403\n",
                   Kind::kAuth},
        StderrCase{"http_403_in_an_rpc_failure",
                   "error: RPC failed; HTTP 403 curl 22 The requested URL returned error: 403\n", Kind::kAuth},
        StderrCase{"403_in_a_url_is_no_status",
                   "To https://example.com/team403/r.git\n ! [rejected]        main -> main (fetch first)\n",
                   Kind::kNonFastForward},
        // Phrases in ref names, paths and URLs decide nothing.
        StderrCase{"403_in_a_branch_name",
                   "To /srv/r-403.git\n ! [rejected]        fix-403 -> fix-403 (non-fast-forward)\n"
                   "error: failed to push some refs to '/srv/r-403.git'\n"
                   "hint: Updates were rejected because the tip of your current branch is behind\n",
                   Kind::kNonFastForward},
        StderrCase{"403_in_a_ref_of_a_remote_line",
                   "remote: error: GH006: Protected branch update failed for refs/heads/fix-403.\n", Kind::kPlain},
        StderrCase{"phrase_as_a_branch_name",
                   " ! [rejected]        connection-refused -> connection-refused (non-fast-forward)\n",
                   Kind::kNonFastForward},
        StderrCase{"phrase_in_a_quoted_path",
                   "fatal: '/srv/timed out/403/r.git' does not appear to be a git repository\n", Kind::kPlain},
        StderrCase{"phrase_outside_error_lines", "hint: authentication failed is not what happened here\n",
                   Kind::kPlain},
        StderrCase{"ssh_key_refused_is_auth_not_network",
                   "git@example.com: Permission denied (publickey).\n"
                   "fatal: Could not read from remote repository.\n",
                   Kind::kAuth},
        StderrCase{"kelvin_sign_lowers_to_k", "git@example.com: Permission denied (public\xE2\x84\xAA" "ey).\n",
                   Kind::kAuth},
        StderrCase{"prompt_disabled",
                   "fatal: could not read Username for 'https://example.com': terminal prompts disabled\n",
                   Kind::kAuth},
        StderrCase{"runner_time_out", git::kTimeoutText, Kind::kNetwork},
        StderrCase{"local_time_out_names_no_network", git::kLocalTimeoutText, Kind::kPlain},
        StderrCase{"unknown_ssh_host", "ssh: Could not resolve hostname nowhere: Name or service not known\n",
                   Kind::kNetwork},
        StderrCase{"unknown_http_host", "fatal: unable to access 'https://nowhere/r.git/': Could not resolve host: nowhere\n",
                   Kind::kNetwork},
        StderrCase{"connection_refused", "ssh: connect to host 127.0.0.1 port 22: Connection refused\n",
                   Kind::kNetwork},
        StderrCase{"http_connection_refused",
                   "fatal: unable to access 'http://127.0.0.1:9/r.git/': Failed to connect to 127.0.0.1 port 9 "
                   "after 0 ms: Couldn't connect to server\n",
                   Kind::kNetwork},
        StderrCase{"http_refused_older_curl",
                   "fatal: unable to access 'https://example.com/r.git/': Failed to connect to example.com port 443\n",
                   Kind::kNetwork},
        StderrCase{"network_unreachable", "ssh: connect to host example.com port 22: Network is unreachable\n",
                   Kind::kNetwork},
        StderrCase{"git_protocol_refused",
                   "fatal: unable to connect to 127.0.0.1:\n127.0.0.1[0: 127.0.0.1]: errno=Connection refused\n",
                   Kind::kNetwork},
        StderrCase{"fetch_first",
                   "To /srv/r.git\n ! [rejected]        main -> main (fetch first)\nerror: failed to push some refs\n",
                   Kind::kNonFastForward},
        StderrCase{"non_fast_forward", " ! [rejected]        main -> main (non-fast-forward)\n",
                   Kind::kNonFastForward},
        StderrCase{"stale_lease_is_plain",
                   "To /srv/r.git\n ! [rejected]        main -> main (stale info)\nerror: failed to push some refs\n",
                   Kind::kPlain},
        StderrCase{"non_fast_forward_without_rejection_is_plain", "hint: non-fast-forward updates were refused\n",
                   Kind::kPlain},
        StderrCase{"anything_else_keeps_its_letter_case",
                   "fatal: The current branch Feature has no upstream branch.\n", Kind::kPlain}),
    [](const auto& info) { return std::string(info.param.name); });

// Against a model: a login failure is named exactly when some error line
// holds an auth phrase outside its quoted parts; names, quoted paths and
// other lines never count.
TEST(FailurePhrases, OnlyErrorLinesOutsideQuotesCount) {
  // The flag says whether the text alone holds a login phrase that counts, before the kind of line
  // it lands on is considered.
  struct Piece {
    const char* text;
    bool auth;
  };
  // Pieces are joined with a space in random order, so a new one must not form a login phrase
  // together with a neighbour, or the model's expectation would be wrong. The number 403 counts
  // after "HTTP", but not inside a ref name, a version or a quoted URL.
  const Piece pieces[] = {{"push refused", false},         {"to some refs", false},
                          {"authentication failed", true}, {"HTTP 403 curl 22", true},
                          {"'/srv/authentication failed/r.git'", false}, {"'https://h/403/r.git':", false},
                          {"fix-403", false},              {"refs/heads/403.x", false},
                          {"v1.403", false}};
  // The flag tells whether a line with this start is an error line. "[rejected]", "To" and "hint:"
  // lines carry names and advice, so a phrase after them leaves the expectation as it was.
  const std::pair<const char*, bool> prefixes[] = {{"fatal: ", true},  {"error: ", true},  {"remote: ", true},
                                                   {"ssh: ", true},    {"git@h: ", true},  {" ! [rejected] ", false},
                                                   {"To ", false},     {"hint: ", false},  {"   ", false}};
  // The seed is fixed and the values are reduced with %, because mt19937 gives the same sequence
  // everywhere while the standard distributions may differ between libraries. A failing text
  // therefore comes back on the next run.
  std::mt19937 random(403);
  for (int round = 0; round < 500; ++round) {
    std::string text;
    bool expected = false;
    for (int lines = 1 + static_cast<int>(random() % 4); lines > 0; --lines) {
      const auto& [prefix, error_line] = prefixes[random() % std::size(prefixes)];
      text += prefix;
      for (int words = 1 + static_cast<int>(random() % 3); words > 0; --words) {
        const Piece& piece = pieces[random() % std::size(pieces)];
        // The counter runs down to 1 at the last word, which gets no space after it.
        text += std::string(piece.text) + (words > 1 ? " " : "");
        // One match is enough for the whole text. "hint: authentication failed" keeps this false,
        // a later "fatal: authentication failed" turns it true, and the lines after that cannot
        // turn it back.
        expected = expected || (error_line && piece.auth);
      }
      text += "\n";
    }
    EXPECT_EQ(git::looks_like_auth_error(text), expected) << text;
  }
}

TEST(FailurePhrases, UsableAlone) {
  EXPECT_TRUE(git::looks_like_auth_error("remote: Invalid username or password."));
  // This line alone means a network failure. In the table the same words follow "Permission denied
  // (publickey)", and there the login class wins.
  EXPECT_TRUE(git::looks_like_network_error("fatal: Could not read from remote repository."));
  EXPECT_FALSE(git::looks_like_auth_error("fatal: Connection refused"));
  EXPECT_FALSE(git::looks_like_network_error("fatal: Authentication failed"));
}

// A local repository "work" whose "origin" is a bare repository.
class RemoteProbe : public testing_support::GitSandbox {
 protected:
  // Two commits are made so that a test can reset to HEAD~1 and still have one left. Nothing is
  // pushed here, so each test decides what the remote knows.
  void SetUp() override {
    GitSandbox::SetUp();
    remote_ = make_bare();
    work_ = make_repo("work");
    git(work_, {"remote", "add", "origin", remote_.string()});
    commit_file(work_, "a.txt", "a\n");
    commit_file(work_, "b.txt", "b\n");
  }

  // Pushes `branch` through the runner and classifies the refusal.
  CommandResult push_refused(const std::string& branch) {
    // The same list is run and then shown as the command, so the answer names exactly what was
    // executed.
    std::vector<std::string> args{"push", "origin", branch};
    auto pushed = git::run_git_remote(work_.string(), args);
    EXPECT_TRUE(pushed.has_value());
    EXPECT_FALSE(pushed->success) << "the push was expected to be refused";
    // The label is remote and branch in one string. The classifier has to split it again before it
    // can ask the remote about the branch.
    return from_remote_failure(work_.string(), git::commands::display_command(args), pushed->stderr_text,
                               "origin/" + branch);
  }

  // Someone else pushes a commit to "main" on the remote.
  void teammate_pushes() {
    // The commit is made in a separate clone, so the work repository hears of it only when it
    // fetches. An ASSERT that fails here leaves just this helper, and the calling test goes on.
    fs::path mate = root() / "mate";
    ASSERT_EQ(testing_support::run_program({"git", "clone", "-q", remote_.string(), mate.string()}).status, 0);
    commit_file(mate, "t.txt", "from a teammate\n");
    git(mate, {"push", "-q", "origin", "main"});
  }

  fs::path remote_, work_;
};

TEST_F(RemoteProbe, PushAfterMovingBackIsRewound) {
  git(work_, {"push", "-q", "origin", "main"});
  // The hash of the "change b.txt" commit, which the remote has as its tip. After the reset and a
  // new commit the histories diverge and the push is refused, but HEAD's reflog still holds this
  // hash. That is what makes the answer rewound, with the dropped commit listed under remoteOnly.
  std::string left = git(work_, {"rev-parse", "HEAD"});
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  commit_file(work_, "c.txt", "c\n");
  CommandResult r = push_refused("main");
  EXPECT_TRUE(r.non_fast_forward);
  // Comparing the whole text also fixes the order of the keys and shows that raw_stderr is written
  // as null when it is unset.
  EXPECT_EQ(ipc::to_wire(r),
            R"({"success":false,"auth_error":false,"network_error":false,"conflict":false,"non_fast_forward":true,)"
            R"("raw_stderr":null,"data":{"remote":"origin/main","remoteOnly":[{"author":"Test User","hash":")" +
                left + R"(","subject":"change b.txt"}],"rewound":true},"command":"git push origin main"})");
}

// Git's whole refusal, asked for with progress, on a branch and a remote
// path that both hold "403": refused as behind, not as a login failure.
TEST_F(RemoteProbe, NumbersInTheBranchAndPathAreNoStatus) {
  fs::path remote = make_bare("team-403.git");
  // The second bare repository takes the place of the first as origin, so the number stands in
  // both the URL and the branch name that git prints in its refusal.
  git(work_, {"remote", "set-url", "origin", remote.string()});
  git(work_, {"switch", "-q", "-c", "fix-403"});
  git(work_, {"push", "-q", "origin", "fix-403"});
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  commit_file(work_, "c.txt", "c\n");
  CommandResult r = push_refused("fix-403");
  EXPECT_TRUE(r.non_fast_forward);
  EXPECT_EQ(r.data["rewound"], true);
  EXPECT_EQ(r.data["remote"], "origin/fix-403");
}

TEST_F(RemoteProbe, BranchNameWithSlashIsProbedWhole) {
  git(work_, {"switch", "-q", "-c", "feature/x"});
  commit_file(work_, "f.txt", "f\n");
  git(work_, {"push", "-q", "origin", "feature/x"});
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  // Read from the bare repository itself, which proves that the full name feature/x was pushed.
  // Had the probe used only "x" as the branch, it would find no such tip and could not answer
  // rewound.
  std::string left = git(remote_, {"rev-parse", "refs/heads/feature/x"});
  CommandResult r = push_refused("feature/x");
  EXPECT_TRUE(r.non_fast_forward);
  EXPECT_EQ(r.data.dump(), R"({"remote":"origin/feature/x","remoteOnly":[{"author":"Test User","hash":")" + left +
                               R"(","subject":"change f.txt"}],"rewound":true})");
}

TEST_F(RemoteProbe, PushBehindATeammateIsNotRewound) {
  git(work_, {"push", "-q", "origin", "main"});
  teammate_pushes();
  commit_file(work_, "l.txt", "local\n");

  // The remote-tracking ref still points to the commit pushed above, which HEAD's reflog does
  // contain. The answer is false only if the remote's present tip, the teammate's commit, is what
  // gets compared.
  CommandResult before_fetch = push_refused("main");  // "fetch first"
  EXPECT_TRUE(before_fetch.non_fast_forward);
  EXPECT_EQ(before_fetch.data.dump(), R"({"remote":"origin/main","rewound":false})");

  git(work_, {"fetch", "-q", "origin"});
  // After the fetch git knows the teammate's commit and words its refusal differently. HEAD was
  // never on that commit, so the branch still does not count as moved back, and remoteOnly is left
  // out.
  CommandResult after_fetch = push_refused("main");  // "non-fast-forward"
  EXPECT_TRUE(after_fetch.non_fast_forward);
  EXPECT_EQ(after_fetch.data.dump(), R"({"remote":"origin/main","rewound":false})");
}

TEST_F(RemoteProbe, StaleLeaseIsAPlainFailureWithGitsText) {
  git(work_, {"push", "-q", "origin", "main"});
  teammate_pushes();
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});

  // The lease says that the remote's main is at the local HEAD, which is now the first commit. The
  // remote is at the teammate's commit instead, so git refuses the push with "stale info".
  std::vector<std::string> args{"push", "--force-with-lease=main:" + git(work_, {"rev-parse", "HEAD"}), "origin",
                                "main"};
  auto pushed = git::run_git_remote(work_.string(), args);
  ASSERT_TRUE(pushed.has_value());
  ASSERT_FALSE(pushed->success);
  // Makes sure that git refused for the lease and not for another reason before the classification
  // is judged.
  ASSERT_NE(pushed->stderr_text.find("stale info"), std::string::npos) << pushed->stderr_text;
  CommandResult r = from_remote_failure(work_.string(), git::commands::display_command(args), pushed->stderr_text,
                                        "origin/main");
  // The line does say "[rejected]", but it does not give one of the two reasons for being behind,
  // so the user gets git's own text.
  EXPECT_FALSE(r.non_fast_forward);
  EXPECT_EQ(r.raw_stderr, pushed->stderr_text);
  EXPECT_EQ(r.data.dump(), "{}");
}

TEST_F(RemoteProbe, FailedListingIsNotRewound) {
  git(work_, {"push", "-q", "origin", "main"});
  // The one label that can be looked up gives true, so the false answers below come from their
  // labels and not from a probe that fails everywhere. A missing branch, an unknown remote and a
  // label without a branch all count as not moved back.
  EXPECT_TRUE(git::commands::remote_tip_in_head_reflog(work_.string(), "origin/main"));
  EXPECT_FALSE(git::commands::remote_tip_in_head_reflog(work_.string(), "origin/no-such-branch"));
  EXPECT_FALSE(git::commands::remote_tip_in_head_reflog(work_.string(), "nowhere/main"));
  EXPECT_FALSE(git::commands::remote_tip_in_head_reflog(work_.string(), "origin"));
}

// A remote whose name holds "/" is told apart from the branch by the
// configured names, the longest that fits.
TEST_F(RemoteProbe, RemoteNameWithASlashIsFoundByItsConfiguredName) {
  git(work_, {"remote", "add", "team/a", remote_.string()});
  // Both names fit the label "team/a/main". Choosing "team" would make the branch "a/main" and ask
  // a path where no repository was created, so the probe below would answer false.
  git(work_, {"remote", "add", "team", (root() / "elsewhere.git").string()});
  git(work_, {"push", "-q", "team/a", "main"});
  EXPECT_TRUE(git::commands::remote_tip_in_head_reflog(work_.string(), "team/a/main"));
  auto where = git::commands::remote_branch_of_label(work_.string(), "team/a/main");
  ASSERT_TRUE(where.has_value());
  EXPECT_EQ(where->remote, "team/a");
  // The ref is given in full, under refs/heads/, so that a tag of the same name cannot be meant.
  EXPECT_EQ(where->ref, "refs/heads/main");
  // When no configured remote fits the label there is no value, rather than a split at the first
  // slash.
  EXPECT_FALSE(git::commands::remote_branch_of_label(work_.string(), "nowhere/main").has_value());
}

// git's "does not appear to be a git repository" for a name no remote has is
// a missing remote, not a network failure; for a configured remote whose URL
// is wrong it stays what it was.
TEST_F(RemoteProbe, MissingRemoteIsNamed) {
  // The second line alone would be classed as a network failure, so the missing name has to be
  // noticed before the network phrases decide.
  const std::string text = "fatal: 'upstream' does not appear to be a git repository\n"
                           "fatal: Could not read from remote repository.\n";
  CommandResult missing = from_remote_failure(work_.string(), "git pull", text, "upstream");
  EXPECT_FALSE(missing.network_error);
  // Here raw_stderr does not hold git's output but a message of the program's own, built around
  // the remote's name.
  EXPECT_EQ(missing.raw_stderr,
            "this repository has no remote named upstream. add one with git remote add upstream <url>, then try again.");
  // The text passed in stays the same and only the configuration changes. The result depends on
  // the repository's list of remotes as well as on git's words.
  git(work_, {"remote", "add", "upstream", (root() / "gone.git").string()});
  CommandResult configured = from_remote_failure(work_.string(), "git pull", text, "upstream");
  EXPECT_TRUE(configured.network_error);
}

TEST_F(RemoteProbe, RemoteNameStartingWithADashIsNotAnOption) {
  // The "--" ends the options, so that git takes "-dash" as a name. The probe is handed the same
  // name inside a label and has to keep git from reading it as an option too.
  git(work_, {"remote", "add", "--", "-dash", remote_.string()});
  git(work_, {"push", "-q", "--", "-dash", "main"});
  EXPECT_TRUE(git::commands::remote_tip_in_head_reflog(work_.string(), "-dash/main"));
}

TEST_F(RemoteProbe, RefusedConnectionIsANetworkFailure) {
  // With nothing listening on the port, the connection is refused at once and on this machine, so
  // the test needs no outside network. It classifies what git really prints, where the table uses
  // texts written by hand.
  git(work_, {"remote", "set-url", "origin", "git://127.0.0.1:" + std::to_string(testing_support::closed_loopback_port()) + "/r.git"});
  std::vector<std::string> args{"push", "origin", "main"};
  auto pushed = git::run_git_remote(work_.string(), args);
  ASSERT_TRUE(pushed.has_value());
  ASSERT_FALSE(pushed->success);
  CommandResult r = from_remote_failure(work_.string(), git::commands::display_command(args), pushed->stderr_text,
                                        "origin");
  EXPECT_TRUE(r.network_error) << pushed->stderr_text;
  // A network failure carries no rewound key: whether the branch was moved back matters only for a
  // refused update.
  EXPECT_EQ(r.data.dump(), R"({"remote":"origin"})");
  EXPECT_FALSE(r.raw_stderr.has_value());
}

}  // namespace
