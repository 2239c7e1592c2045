#pragma once
// Git's progress meters: asked for on remote runs, so that a working transfer
// is never silent, and left out of what the program shows or reads.

#include <string>
#include <string_view>
#include <vector>

namespace git {

// The arguments with "--progress" after the subcommand of a transfer (fetch,
// pull, push, clone); any other command's arguments unchanged. Options before
// the subcommand ("-c" and its value among them) are passed over.
std::vector<std::string> with_progress(const std::vector<std::string>& args);

// Git's standard error without what progress added: the meters (updated in
// place with carriage returns, then closed with ", done."), their "remote: "
// copies, and the pack summaries ("Total ...", "Delta compression using ...").
// What remains reads as git's standard error without progress.
std::string without_progress(std::string_view stderr_text);

}  // namespace git
