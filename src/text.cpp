#include "text.h"

#include <cstring>

namespace text {
namespace {

std::size_t white_space_at(std::string_view s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  auto rest = s.substr(i);
  auto starts = [&](std::string_view p) { return rest.substr(0, p.size()) == p; };
  if (starts("\xC2\x85") || starts("\xC2\xA0")) return 2;  // NEL, NBSP
  if (starts("\xE1\x9A\x80")) return 3;                     // OGHAM SPACE MARK
  if (rest.size() >= 3 && c == 0xE2 && static_cast<unsigned char>(rest[1]) == 0x80) {
    unsigned char d = static_cast<unsigned char>(rest[2]);
    if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;  // U+2000..200A, 2028, 2029, 202F
  }
  if (starts("\xE2\x81\x9F")) return 3;  // MEDIUM MATHEMATICAL SPACE
  if (starts("\xE3\x80\x80")) return 3;  // IDEOGRAPHIC SPACE
  return 0;
}

// Length of a White_Space character ending just before s[end], or 0.
std::size_t white_space_before(std::string_view s, std::size_t end) {
  for (std::size_t len = 1; len <= 3 && len <= end; ++len)
    if (white_space_at(s, end - len) == len) return len;
  return 0;
}

}  // namespace

std::size_t white_space_length(std::string_view s, std::size_t i) {
  return i < s.size() ? white_space_at(s, i) : 0;
}

std::string trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t n = white_space_at(s, begin);
    if (!n) break;
    begin += n;
  }
  std::size_t end = s.size();
  while (end > begin) {
    std::size_t n = white_space_before(s, end);
    if (!n) break;
    end -= n;
  }
  return std::string(s.substr(begin, end - begin));
}

std::vector<std::string> lines(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t nl = s.find('\n', start);
    std::size_t end = nl == std::string_view::npos ? s.size() : nl;
    std::string_view line = s.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

std::string os_error(int errnum) {
  return std::string(std::strerror(errnum)) + " (os error " + std::to_string(errnum) + ")";
}

}  // namespace text
