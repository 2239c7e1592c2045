#pragma once
// Reading the conflicted paths out of "git merge-tree --write-tree" output.

#include <string>
#include <string_view>
#include <vector>

namespace git::commands {

// The first record names the merged tree; the records up to the first empty
// one are "<mode> <object> <stage>\t<path>", one per stage of each conflicted
// path; informational messages follow the empty record and are not read.
// Each path is listed once, in the order it first appears; records without a
// tab add nothing.
//
// Output holding a NUL is read as the "-z" form: records end at NULs and the
// path is everything after the first tab, exactly as stored (run merge-tree
// with "-z" to get real names). Otherwise records are lines and the path ends
// at the next tab; git quotes unusual names in that form.
std::vector<std::string> parse_merge_tree_conflict_files(std::string_view output);

}  // namespace git::commands
