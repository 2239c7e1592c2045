/*
 * Trims, splits and repairs byte strings, and words errno values. No state is kept between calls,
 * and the functions that return text return owned copies, so the input view may go away
 * afterwards. Trimming uses one White_Space test in both directions; decoding copies ASCII runs
 * whole and checks the rest sequence by sequence.
 */
#include "text.h"

#include <cstdint>
#include <cstring>

namespace text {
namespace {

// Needs i < s.size(), since s[i] is read unchecked; white_space_length adds that test for outside
// callers. A character cut off by the end of `s` gives 0.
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
  // The match must be exactly `len` long, so that it ends at `end`. For 61 E3 80 80 with end 4,
  // lengths 1 and 2 start on a bare 80 and fail, and length 3 finds the ideographic space.
  for (std::size_t len = 1; len <= 3 && len <= end; ++len)
    if (white_space_at(s, end - len) == len) return len;
  return 0;
}

// Where the run of ASCII bytes from `from` ends, testing eight bytes at once.
std::size_t ascii_run_end(const unsigned char* s, std::size_t from, std::size_t n) {
  for (std::uint64_t word; from + 8 <= n; from += 8) {
    // memcpy keeps the load valid at any alignment. A set top bit only says that one of the eight
    // bytes is not ASCII; the byte loop below finds which.
    std::memcpy(&word, s + from, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (from < n && s[from] < 0x80) ++from;
  return from;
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
    // Only one carriage return goes: "a\r\r\n" gives "a\r".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      // Runs of ASCII, most of any output, are copied whole.
      const std::size_t end = ascii_run_end(s, i + 1, n);
      out.append(bytes.substr(i, end - i));
      i = end;
      continue;
    }
    std::size_t len = 0;
    // Bounds for the second byte only. The narrowed ones keep out overlong forms (E0, F0),
    // surrogates (ED) and values above U+10FFFF (F4).
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) len = 3;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c >= 0xEE && c <= 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    // Maximal subparts: the valid prefix of a broken sequence becomes one U+FFFD.
    std::size_t j = 1;
    if (len) {
      for (; j < len && i + j < n; ++j) {
        unsigned char d = s[i + j];
        unsigned char l = j == 1 ? lo : 0x80, h = j == 1 ? hi : 0xBF;
        if (d < l || d > h) break;
      }
    }
    if (len && j == len) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      // Resumes at the byte that broke the sequence, so it is decoded in its own right: E2 82 41
      // gives one U+FFFD and then "A". A byte that cannot lead a sequence is skipped alone.
      i += len ? j : 1;
    }
  }
  return out;
}

std::string os_error(int errnum) {
  return std::string(std::strerror(errnum)) + " (os error " + std::to_string(errnum) + ")";
}

}  // namespace text
