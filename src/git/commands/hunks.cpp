#include "git/commands/hunks.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "git/commands/patch_rebuild.h"
#include "git/commands/pathspec.h"
#include "git/commands/untracked_removal.h"
#include "text.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const FileHunks& value) {
  j = nlohmann::ordered_json{{"hunks", value.hunks}, {"whole_file_only", value.whole_file_only}, {"staged", value.staged},
                              {"submodule", value.submodule}};
}

namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";
constexpr const char* kNotUtf8Text =
    "this file has bytes that aren't UTF-8 text, so its lines can't be changed one by one. stage or discard the "
    "whole file instead.";
constexpr const char* kSubmoduleText =
    "this is a submodule, a repository of its own: git records only which commit it's on, not lines, so it can't be "
    "changed line by line. stage or discard it whole instead.";

// The top folder of the working tree. Every run of this module starts there:
// "apply" run from a subfolder silently skips a patch for a file outside it,
// and the new-file comparison needs a file-system path, not a pathspec.
std::expected<std::string, std::string> work_tree_top(const std::string& repo_path) {
  auto out = run_git_local(repo_path, {"rev-parse", "--show-toplevel"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  std::vector<std::string> lines = text::lines(out->stdout_text);
  if (lines.empty() || lines.front().empty()) return std::unexpected("that folder isn't a git repository.");
  return std::move(lines.front());
}

// The path checked, then the top folder it is relative to.
std::expected<std::string, std::string> top_for(const std::string& repo_path, const std::string& path) {
  // The check stands first so that a refused path reaches no git command.
  if (auto refusal = file_path_error(path)) return std::unexpected(std::move(*refusal));
  return work_tree_top(repo_path);
}

// "--error-unmatch" makes git exit with a failure when the index has no such path, so the exit
// status is the answer. A new file that is already staged counts as tracked.
std::expected<bool, std::string> is_tracked(const std::string& top, const std::string& path) {
  auto out = run_git_local(top, {"ls-files", "--error-unmatch", "--", literal_top_pathspec(path)});
  if (!out) return std::unexpected(std::move(out.error()));
  return out->success;
}

// A plain "diff" says nothing about untracked files, so the file is compared with an empty side.
// `path` is resolved against the folder git runs in, which is why that must be `top`.
std::expected<GitOutput, std::string> new_file_diff(const std::string& top, const std::string& path) {
  auto out = run_git_local(top, diff_command({"--no-index", "--", "/dev/null", path}));
  // git ends this comparison with a failing status whenever the sides differ.
  if (out) out->success = out->success || !out->stdout_text.empty();
  // A failing status with no output stays a failure. An empty new file still prints its header
  // lines and so counts as a success.
  return out;
}

std::expected<GitOutput, std::string> staged_diff(const std::string& top, const std::string& path) {
  return run_git_local(top, diff_command({"--cached", "--", literal_top_pathspec(path)}));
}

// Joins the two ways a run can fail, not running at all and git ending with an error, into one
// error text, so callers test only once.
std::expected<std::string, std::string> diff_text(std::expected<GitOutput, std::string> out) {
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  return std::move(out->stdout_text);
}

bool has_content(std::string_view text) { return !text::trim(text).empty(); }

// The diff was read as UTF-8 with other bytes replaced; text carrying a
// replacement would write that instead of the file's own bytes.
bool has_replacement(std::string_view text) { return text.find(kReplacementChar) != std::string_view::npos; }

std::expected<void, std::string> apply_patch(const std::string& top, const std::vector<std::string>& apply_args,
                                             std::string patch) {
  if (has_replacement(patch)) return std::unexpected(kNotUtf8Text);
  auto out = run_git_write(top, apply_command(apply_args), std::move(patch));
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  return {};
}

// Stores `content` as a blob, bytes as they are (no filters from standard
// input), and answers its object name.
std::expected<std::string, std::string> store_blob(const std::string& top, std::string content) {
  auto blob = run_git_write(top, {"hash-object", "-w", "--stdin"}, std::move(content));
  if (!blob) return std::unexpected(std::move(blob.error()));
  if (!blob->success) return std::unexpected(std::move(blob->stderr_text));
  return text::trim(blob->stdout_text);
}

// Puts `content` into the index as the path's staged content, its mode as
// the index has it.
std::expected<void, std::string> write_index_content(const std::string& top, const std::string& path,
                                                     std::string content) {
  if (has_replacement(content)) return std::unexpected(kNotUtf8Text);
  auto entry = run_git_local(top, {"ls-files", "--stage", "-z", "--", literal_top_pathspec(path)});
  if (!entry) return std::unexpected(std::move(entry.error()));
  if (!entry->success) return std::unexpected(std::move(entry->stderr_text));
  // "<mode> <object> <stage>\t<path>"; only an entry at stage 0 is plain staged content.
  const std::string& listed = entry->stdout_text;
  std::size_t tab = listed.find('\t');
  bool one_entry = listed.find('\0') == listed.size() - 1;
  if (!one_entry || tab == std::string::npos || tab < 2 || listed.substr(tab - 2, 2) != " 0")
    return std::unexpected(kHunkGoneText);
  std::string mode = listed.substr(0, listed.find(' '));

  auto object = store_blob(top, std::move(content));
  if (!object) return std::unexpected(std::move(object.error()));
  auto out = run_git_write(top, {"update-index", "--cacheinfo", mode + "," + *object + "," + path});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  return {};
}

// Writes `content`, in the form git keeps, to the working-tree file at the
// path as git would check it out: the diff showed the file through its
// line-ending and clean filters, so the same filters turn it back.
std::expected<void, std::string> write_work_tree_content(const std::string& top, const std::string& path,
                                                         std::string content) {
  if (has_replacement(content)) return std::unexpected(kNotUtf8Text);
  auto object = store_blob(top, std::move(content));
  if (!object) return std::unexpected(std::move(object.error()));
  auto out = run_git_local(top, {"cat-file", "--filters", "--path=" + path, *object});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  if (has_replacement(out->stdout_text)) return std::unexpected(kNotUtf8Text);
  return rewrite_work_tree_file(top, path, out->stdout_text);
}

}  // namespace

std::vector<std::string> diff_command(const std::vector<std::string>& tail) {
  // diff.autoRefreshIndex=false: a porcelain diff would otherwise rewrite the
  // index under its lock for every file whose time stamp alone changed, even
  // with optional locks off; those files give no patch either way.
  std::vector<std::string> args{"-c",
                                "diff.autoRefreshIndex=false",
                                "-c",
                                "diff.noprefix=false",
                                "-c",
                                "diff.mnemonicPrefix=false",
                                "-c",
                                "diff.suppressBlankEmpty=false",
                                "-c",
                                "core.quotePath=true",
                                "diff",
                                "--no-color",
                                "--no-ext-diff",
                                "--no-textconv",
                                "--diff-algorithm=default",
                                "--indent-heuristic",
                                "-U3",
                                "--inter-hunk-context=0",
                                "--no-relative",
                                "--no-renames",
                                "--submodule=short",
                                "--src-prefix=a/",
                                "--dst-prefix=b/"};
  args.insert(args.end(), tail.begin(), tail.end());
  return args;
}

// `apply_args` must begin with "apply" itself, as only settings are put in front of it.
std::vector<std::string> apply_command(const std::vector<std::string>& apply_args) {
  std::vector<std::string> args{"-c", "apply.whitespace=nowarn", "-c", "apply.ignoreWhitespace=no"};
  args.insert(args.end(), apply_args.begin(), apply_args.end());
  return args;
}

// Hunk positions for unstaged changes count in this diff, for listing and for applying alike. A
// failing git status is still inside the returned output; callers here pass it through diff_text.
std::expected<GitOutput, std::string> unstaged_diff(const std::string& top, const std::string& path) {
  auto tracked = is_tracked(top, path);
  if (!tracked) return std::unexpected(std::move(tracked.error()));
  if (!*tracked) return new_file_diff(top, path);
  return run_git_local(top, diff_command({"--", literal_top_pathspec(path)}));
}

std::expected<FileHunks, std::string> file_hunks_sync(std::string repo_path, std::string path) {
  auto top = top_for(repo_path, path);
  if (!top) return std::unexpected(std::move(top.error()));
  auto unstaged = diff_text(unstaged_diff(*top, path));
  if (!unstaged) return std::unexpected(std::move(unstaged.error()));
  bool staged = false;
  if (!has_content(*unstaged)) {
    auto cached = diff_text(staged_diff(*top, path));
    if (!cached) return std::unexpected(std::move(cached.error()));
    if (!has_content(*cached)) return FileHunks{};
    unstaged = std::move(cached);
    staged = true;
  }
  if (diff_names_submodule(*unstaged)) return FileHunks{{}, true, staged, true};
  SplitDiff split = split_into_hunks(*unstaged);
  bool whole_file_only = split.hunks.empty();
  return FileHunks{std::move(split.hunks), whole_file_only, staged};
}

std::expected<std::string, std::string> file_diff_sync(std::string repo_path, std::string path, bool staged) {
  auto top = top_for(repo_path, path);
  if (!top) return std::unexpected(std::move(top.error()));
  auto tracked = is_tracked(*top, path);
  if (!tracked) return std::unexpected(std::move(tracked.error()));
  // An untracked file has no staged side, so it is shown as new whatever `staged` says.
  if (!*tracked) return diff_text(new_file_diff(*top, path));
  // Unlike file_hunks_sync this never falls back to the other side: no change there gives an empty
  // text.
  if (staged) return diff_text(staged_diff(*top, path));
  return diff_text(run_git_local(*top, diff_command({"--", literal_top_pathspec(path)})));
}

std::expected<void, std::string> apply_one_hunk(std::string repo_path, std::string path, std::uint64_t hunk_index,
                                                std::vector<std::string> apply_args) {
  auto top = top_for(repo_path, path);
  if (!top) return std::unexpected(std::move(top.error()));
  auto diff = diff_text(unstaged_diff(*top, path));
  if (!diff) return std::unexpected(std::move(diff.error()));
  if (diff_names_submodule(*diff)) return std::unexpected(kSubmoduleText);
  SplitDiff split = split_into_hunks(*diff);
  if (hunk_index >= split.hunks.size()) return std::unexpected(kHunkGoneText);
  std::string& hunk = split.hunks[hunk_index];
  hunk.push_back('\n');
  return apply_patch(*top, apply_args, patch_text(header_without_mode_change(split.header), hunk));
}

std::expected<void, std::string> apply_selected_hunk_lines(std::string repo_path, std::string path,
                                                           std::uint64_t hunk_index,
                                                           const std::set<std::uint64_t>& selection, bool reverse,
                                                           std::vector<std::string> apply_args, bool staged,
                                                           std::optional<std::string> seen_hunk) {
  auto top = top_for(repo_path, path);
  if (!top) return std::unexpected(std::move(top.error()));
  auto diff = diff_text(staged ? staged_diff(*top, path) : unstaged_diff(*top, path));
  if (!diff) return std::unexpected(std::move(diff.error()));
  if (diff_names_submodule(*diff)) return std::unexpected(kSubmoduleText);
  SplitDiff split = split_into_hunks(*diff);
  if (hunk_index >= split.hunks.size()) return std::unexpected(kHunkGoneText);
  const std::string& hunk = split.hunks[hunk_index];
  if (seen_hunk && *seen_hunk != hunk) return std::unexpected(kHunkGoneText);

  // The side the patch goes to holds no file before a creation is reversed or
  // after a deletion, and git refuses such a patch that leaves lines there.
  // Its one hunk is the whole file, so the lines kept are written as they are.
  bool whole_side = reverse ? header_creates_file(split.header) : header_deletes_file(split.header);
  if (whole_side) {
    auto kept = rebuilt_result(hunk, selection, reverse);
    if (!kept) return std::unexpected(std::move(kept.error()));
    if (!kept->empty()) {
      if (std::ranges::find(apply_args, "--cached") != apply_args.end())
        return write_index_content(*top, path, std::move(*kept));
      return write_work_tree_content(*top, path, std::move(*kept));
    }
  }

  auto rebuilt = rebuild_hunk(hunk, selection, reverse);
  if (!rebuilt) return std::unexpected(std::move(rebuilt.error()));
  return apply_patch(*top, apply_args, patch_text(header_without_mode_change(split.header), *rebuilt));
}

}  // namespace git::commands
