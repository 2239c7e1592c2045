/*
 * Reads the text of a finished merge-tree run in one forward pass; it runs no git and keeps no
 * state between calls.
 */
#include "git/commands/merge_tree.h"

#include <algorithm>

#include "git/commands/git_lines.h"

namespace git::commands {

std::vector<std::string> parse_merge_tree_conflict_files(std::string_view output) {
  bool nul_form = output.find('\0') != std::string_view::npos;
  std::vector<std::string_view> records = nul_form ? split_nul(output) : split_lines(output);
  std::vector<std::string> files;
  // Starts past the tree name, so empty output or a lone tree record gives an empty list.
  for (std::size_t i = 1; i < records.size(); ++i) {
    std::string_view record = records[i];
    if (record.empty()) break;
    std::size_t tab = record.find('\t');
    if (tab == std::string_view::npos) continue;
    std::string_view rest = record.substr(tab + 1);
    std::string path(nul_form ? rest : rest.substr(0, rest.find('\t')));
    // A path with stages 1, 2 and 3 comes up three times.
    if (std::ranges::find(files, path) == files.end()) files.push_back(std::move(path));
  }
  return files;
}

}  // namespace git::commands
