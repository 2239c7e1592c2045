/*
 * Judges from the words of a git command line whether git would open an editor or ask questions in
 * a terminal, and words a refusal that names something to type instead. needs_terminal_text steps
 * over git's own options to the command, need_of applies the rules for that command, and Options
 * searches the arguments for the option that matters. The answer travels back as a Need, or as
 * nothing when no rule matches. No git process is started here.
 */
#include "git/console_terminal.h"

#include <initializer_list>
#include <string_view>

namespace git::raw {
namespace {

using Words = std::initializer_list<std::string_view>;

// The options of one command: its arguments before "--".
struct Options {
  // Views into the caller's strings, so an Options must not outlive the arguments it was made
  // from.
  std::vector<std::string_view> args;
  // Short options whose value may follow in the same argument ("-mtext"):
  // letters after one of them are its value, not options.
  std::string_view value_letters;

  // The first argument that is one of `longs` (alone or followed by "="), or
  // holds one of the short options `letters`, alone or in a group; empty
  // when there is none.
  std::string_view find(Words longs, std::string_view letters = {}) const {
    for (std::string_view arg : args) {
      // The "=" test lets "--fixup=abc" match "--fixup" but keeps "--edit-description" from
      // matching "--edit".
      for (std::string_view name : longs)
        if (arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=')) return arg;
      if (letters.empty() || arg.size() < 2 || arg[0] != '-' || arg[1] == '-') continue;
      for (char c : arg.substr(1)) {
        // The wanted letter is tested before the value letters, so one that is in both sets still
        // counts. For commit, "-am" is found when looking for 'm', while "-mpatch" looked up for
        // 'p' stops at 'm' and gives nothing.
        if (letters.find(c) != std::string_view::npos) return arg;
        if (value_letters.find(c) != std::string_view::npos) break;
      }
    }
    return {};
  }
  bool has(Words longs, std::string_view letters = {}) const { return !find(longs, letters).empty(); }
};

// A `first` just past the end, as for a bare "commit", gives an empty list.
Options options_of(const std::vector<std::string>& args, std::size_t first, std::string_view value_letters) {
  Options o{{}, value_letters};
  for (std::size_t i = first; i < args.size() && args[i] != "--"; ++i) o.args.push_back(args[i]);
  return o;
}

struct Need {
  std::string text;
  bool editor_only = false;  // an editor given to git would do
};

// "add -p": the command and the option as typed.
std::string typed(std::string_view verb, std::string_view option) {
  return std::string(verb) + " " + std::string(option);
}

Need editor(std::string_view what, std::string_view how) {
  return {std::string(what) + " opens an editor, and this console has no editor. " + std::string(how), true};
}

// `editor_only` is false here because an editor given with "-c" answers no prompts, so this
// refusal stands even then.
Need terminal(std::string_view what, std::string_view how) {
  return {std::string(what) + " asks its questions in a terminal, and this console has no terminal. " +
              std::string(how),
          false};
}

constexpr std::string_view kStageLines = "stage chosen lines from the commit tab, or whole files: add <file>";

std::optional<Need> commit_need(const Options& o) {
  // Comes before the message options are looked at: "commit -p -m text" has its message and still
  // asks about each change.
  if (auto p = o.find({"--patch", "--interactive"}, "p"); !p.empty())
    return terminal(typed("commit", p), "stage chosen lines from the commit tab, then: commit -m \"message\"");
  bool amend = o.has({"--amend"});
  std::string_view how = amend ? "give the message on the line: commit --amend -m \"message\", or keep the old one: "
                                 "commit --amend --no-edit"
                               : "give the message on the line: commit -m \"message\"";
  // Also ahead of the message test, since "commit -m text -e" opens the editor on that text.
  if (auto e = o.find({"--edit", "--reedit-message"}, "ec"); !e.empty()) return editor(typed("commit", e), how);
  std::string_view fixup = o.find({"--fixup"});
  // A plain fixup takes its message from the commit it names; the "amend:" and "reword:" forms
  // open an editor.
  bool plain_fixup = !fixup.empty() && !fixup.starts_with("--fixup=amend:") && !fixup.starts_with("--fixup=reword:");
  if (plain_fixup || o.has({"--message", "--file", "--reuse-message", "--no-edit", "--dry-run"}, "mFC"))
    return std::nullopt;
  // No source for a message was found, as in "commit" or "commit -a".
  return editor(amend ? "commit --amend" : "commit", how);
}

std::optional<Need> tag_need(const Options& o) {
  constexpr std::string_view how = "give the message on the line: tag -a <name> -m \"message\"";
  if (auto e = o.find({"--edit"}, "e"); !e.empty()) return editor(typed("tag", e), how);
  // Only an annotated or signed tag carries a message, so "tag v1" needs no editor.
  std::string_view annotated = o.find({"--annotate", "--sign", "--local-user"}, "asu");
  if (!annotated.empty() && !o.has({"--message", "--file"}, "mF")) return editor(typed("tag", annotated), how);
  return std::nullopt;
}

// `at` must be the index of the command word. The value letters differ by command: 's' takes a
// value in merge, but in "commit -sm text" it takes none, so the 'm' after it is still seen.
std::optional<Need> need_of(const std::vector<std::string>& args, std::size_t at) {
  const std::string& verb = args[at];
  if (verb == "commit") return commit_need(options_of(args, at + 1, "mFCctSu"));
  if (verb == "tag") return tag_need(options_of(args, at + 1, "mFu"));
  if (verb == "merge") {
    Options o = options_of(args, at + 1, "msX");
    if (o.has({"--continue"}))
      return editor("merge --continue", "finish the merge with git's message instead: commit --no-edit");
    // A merge without this option passes, because git opens the message editor unasked only when
    // it runs in a terminal.
    if (auto e = o.find({"--edit"}, "e"); !e.empty())
      return editor(typed("merge", e), "leave it out and git writes the message, or give one: merge -m \"message\"");
  } else if (verb == "rebase") {
    Options o = options_of(args, at + 1, "sXxC");
    if (auto i = o.find({"--interactive", "--edit-todo"}, "i"); !i.empty())
      return editor(typed("rebase", i), "a plain rebase works here: rebase <branch>");
    if (o.has({"--continue"}))
      return editor("rebase --continue",
                    "use continue in the conflict panel, or type: -c core.editor=true rebase --continue");
  } else if (verb == "revert" || verb == "cherry-pick") {
    if (auto e = options_of(args, at + 1, "mSX").find({"--edit"}, "e"); !e.empty())
      return editor(typed(verb, e), "leave it out and git writes the message itself");
  } else if (verb == "add") {
    Options o = options_of(args, at + 1, "");
    if (auto p = o.find({"--patch", "--interactive"}, "pi"); !p.empty()) return terminal(typed("add", p), kStageLines);
    if (auto e = o.find({"--edit"}, "e"); !e.empty()) return editor(typed("add", e), kStageLines);
  } else if (verb == "reset" || verb == "checkout" || verb == "restore") {
    // In "checkout -bpage" the search stops at 'b', so the 'p' of the branch name is not taken for
    // "-p".
    if (auto p = options_of(args, at + 1, verb == "checkout" ? "bBt" : "s").find({"--patch"}, "p"); !p.empty())
      return terminal(typed(verb, p), "pick lines from the commit tab, or name whole files: " + verb + " -- <file>");
  } else if (verb == "stash") {
    if (auto p = options_of(args, at + 1, "m").find({"--patch"}, "p"); !p.empty())
      return terminal(typed("stash", p), "choose files in the stash dialog, or name them: stash push -- <file>");
  } else if (verb == "clean") {
    // 'e' takes a pattern, so the 'i' in "-e*.ini" does not count as "-i".
    if (auto i = options_of(args, at + 1, "e").find({"--interactive"}, "i"); !i.empty())
      return terminal(typed("clean", i), "see what would go with clean -n, then name it: clean -f -- <file>");
  } else if (verb == "config") {
    if (auto e = options_of(args, at + 1, "f").find({"--edit"}, "e"); !e.empty())
      return editor(typed("config", e), "set one value at a time: config <name> <value>");
  } else if (verb == "branch") {
    if (options_of(args, at + 1, "").has({"--edit-description"}))
      return editor("branch --edit-description", "set it on the line: config branch.<name>.description \"text\"");
  } else if (verb == "notes" && at + 1 < args.size()) {
    const std::string& sub = args[at + 1];
    // "-c" is a value letter but no message source: it starts from an existing note and still
    // opens the editor.
    bool message = options_of(args, at + 2, "mFCc").has({"--message", "--file", "--reuse-message"}, "mFC");
    if (sub == "edit" || ((sub == "add" || sub == "append") && !message))
      return editor(typed("notes", sub), "give the note on the line: notes add -m \"note\"");
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> needs_terminal_text(const std::vector<std::string>& args) {
  // git's own options come first; "-c" and "-C" take the next argument. An
  // editor given there ("-c core.editor=true") is one that git can run.
  std::size_t at = 0;
  bool editor_given = false;
  while (at < args.size() && args[at].starts_with("-")) {
    if ((args[at] == "-c" || args[at] == "-C") && at + 1 < args.size()) {
      editor_given = editor_given || (args[at] == "-c" && args[at + 1].starts_with("core.editor="));
      ++at;
    }
    ++at;
  }
  // There is no command to judge, as with "--version" alone or no words at all.
  if (at >= args.size()) return std::nullopt;
  std::optional<Need> need = need_of(args, at);
  // "-c core.editor=true rebase --continue" passes here: the loop notes the editor and moves `at`
  // from 0 to 2, and the need found for the rebase is `editor_only`. With "add -p" in its place
  // the need is for a terminal and the text is returned.
  if (!need || (need->editor_only && editor_given)) return std::nullopt;
  return std::move(need->text);
}

}  // namespace git::raw
