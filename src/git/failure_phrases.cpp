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
    "403",  // anywhere, not only as an HTTP status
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

template <std::size_t N>
bool contains_any(std::string_view text, const std::string_view (&phrases)[N]) {
  std::string lowered = lower_case_for_matching(text);
  return std::any_of(std::begin(phrases), std::end(phrases),
                     [&](std::string_view phrase) { return lowered.find(phrase) != std::string::npos; });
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
