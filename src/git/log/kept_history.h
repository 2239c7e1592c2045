#pragma once
// The history rows read for the current repository, kept between calls so
// that paging does not walk the history again. One record per process,
// shared by the pool's threads; it holds only the last repository read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "git/log/parse.h"

namespace git::log {

struct KeptHistory {
  std::string opened_as;    // the repository path of the call that read it
  std::string top_level;    // the repository it belongs to
  std::string fingerprint;  // of its references when it was read (refs_state.h)
  // git's own output for the first rows of the history, the compact form
  // (about 200 bytes a row), and where each parsed row's line ends in it.
  std::string log_text;
  std::vector<std::size_t> row_ends;
  bool complete = false;  // the rows are the whole history
};

// The kept rows of a page of `limit`: one more than the page, or all.
std::vector<RawCommit> kept_rows(const KeptHistory& kept, std::uint64_t limit);

// The kept rows answer a page of `limit` when they hold one row more than
// the page (which tells whether more exist), or the whole history.
bool covers(const KeptHistory& kept, std::uint64_t limit);

// The kept history when it was read through `repo_path` and covers
// `limit`; whether the references still match is the caller's check. Waits
// first while a walk of `repo_path` is still being kept (a bounded wait).
std::shared_ptr<const KeptHistory> kept_history_for(const std::string& repo_path, std::uint64_t limit);

// A walk that goes on after its answer, to keep its rows: a page of the same
// repository asked meanwhile waits for it (kept_history_for) rather than
// walking again. Every begin is followed by one end.
void begin_keeping(const std::string& repo_path);
void end_keeping(const std::string& repo_path);

// Replaces whatever was kept.
void keep_history(KeptHistory history);

// Drops the kept rows unless they were read through `repo_path`: a
// repository that is no longer shown holds no memory.
void forget_history_unless(const std::string& repo_path);

void forget_kept_history();

// Walks that took long even with a commit-graph file (a history too large
// for it to help much): the last repository path seen walking slowly, so
// that its next walk reads ahead.
void note_walk(const std::string& repo_path, bool slow);
bool slow_walk_seen(const std::string& repo_path);

}  // namespace git::log
