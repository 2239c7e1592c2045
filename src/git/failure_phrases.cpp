#include "git/failure_phrases.h"

#include <algorithm>

namespace git {
namespace {

constexpr std::string_view kAuthPhrases[] = {
    "authentication failed",
    "could not read username",
    "could not read password",
    "permission denied (publickey)",
    "invalid username or password",
    "terminal prompts disabled",
    "fatal: authentication",
    "403",  // the HTTP status, as a number of its own
};

constexpr std::string_view kNetworkPhrases[] = {
    "timed out",
    "could not resolve host",
    "could not resolve hostname",
    "connection refused",
    "network is unreachable",
    "could not read from remote repository",
    // what git prints when an http(s) remote refuses the connection
    "failed to connect to",
    "couldn't connect to server",
};

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Lines in which git, ssh, the server or the runner report a failure. Other
// lines (" ! [rejected] fix-403 -> fix-403", "To <url>", hints) name refs and
// paths, which may hold any phrase.
bool is_error_line(std::string_view line) {
  static constexpr std::string_view kPrefixes[] = {"fatal:", "error:", "remote:", "ssh:", "vostrel:"};
  for (std::string_view prefix : kPrefixes)
    if (line.starts_with(prefix)) return true;
  // A host's own line: ssh's "user@host: Permission denied (publickey).",
  // git's "host[0: 127.0.0.1]: errno=Connection refused".
  std::string_view label = line.substr(0, line.find(": "));
  return label.size() < line.size() && label.find(' ') == std::string_view::npos &&
         label.find_first_of("@[") != std::string_view::npos;
}

// The line without what git quotes in it ('<url>', '<path>', '<ref>'). An
// apostrophe inside a word ("couldn't") opens no quote.
std::string without_quoted(std::string_view line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\'' && (i == 0 || !is_alnum(line[i - 1]))) {
      std::size_t close = i + 1;
      while (close < line.size() && !(line[close] == '\'' && (close + 1 == line.size() || !is_alnum(line[close + 1]))))
        ++close;
      if (close < line.size()) {
        i = close + 1;
        continue;
      }
    }
    out.push_back(line[i++]);
  }
  return out;
}

// A part of a name or path touches a number: "fix-403", "v1.403", "a/403".
bool name_char(char c) { return is_alnum(c) || c == '-' || c == '_' || c == '/' || c == '.'; }

// Where `phrase` occurs in `text`; a phrase of digits only counts as a
// number of its own (a status code), never as part of a name or a longer number.
bool contains_phrase(std::string_view text, std::string_view phrase) {
  const bool number = std::all_of(phrase.begin(), phrase.end(), [](char c) { return c >= '0' && c <= '9'; });
  for (std::size_t at = text.find(phrase); at != std::string_view::npos; at = text.find(phrase, at + 1)) {
    if (!number) return true;
    const std::size_t end = at + phrase.size();
    const bool before_ok = at == 0 || !name_char(text[at - 1]);
    // A full stop may end the sentence after the number.
    const bool after_ok = end == text.size() || !name_char(text[end]) ||
                          (text[end] == '.' && (end + 1 == text.size() || !name_char(text[end + 1])));
    if (before_ok && after_ok) return true;
  }
  return false;
}

template <std::size_t N>
bool contains_any(std::string_view text, const std::string_view (&phrases)[N]) {
  const std::string lowered = lower_case_for_matching(text);
  std::string error_lines;
  std::size_t start = 0;
  while (start <= lowered.size()) {
    std::size_t end = lowered.find('\n', start);
    if (end == std::string::npos) end = lowered.size();
    std::string_view line = std::string_view(lowered).substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (is_error_line(line)) (error_lines += without_quoted(line)) += '\n';
    start = end + 1;
  }
  return std::any_of(std::begin(phrases), std::end(phrases),
                     [&](std::string_view phrase) { return contains_phrase(error_lines, phrase); });
}

}  // namespace

std::string lower_case_for_matching(std::string_view text) {
  constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if (text.substr(i, kKelvinSign.size()) == kKelvinSign) {
      out.push_back('k');
      i += kKelvinSign.size() - 1;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool looks_like_auth_error(std::string_view text) { return contains_any(text, kAuthPhrases); }

bool looks_like_network_error(std::string_view text) { return contains_any(text, kNetworkPhrases); }

}  // namespace git
