// The strict reader of the undo history file. A hand-written parser, because
// the rules need what a general JSON reader drops: a key given twice is an
// error, and every error names the line and column where it was found.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "undo_history.h"

namespace undo_history {
namespace {

// Bounds the recursion of value_at, and so the stack that a deeply nested file can use. The outer
// list counts as depth 0, an entry as 1 and a field's value as 2.
constexpr int kDepthLimit = 128;

// Thrown from any depth of the parse and caught in parse_history, which only then turns the offset
// into a line and column.
struct ParseError {
  std::string message;
  std::size_t at;  // byte offset the message points at
};

std::string ticked(std::string_view s) { return "`" + std::string(s) + "`"; }

// A recursive-descent parser over one text, used for a single pass. The parsing methods share the
// cursor pos_: each starts on the first byte of its construct and leaves pos_ just past the last
// one, which is why errors about a finished value point at pos_ - 1. The text is only viewed and
// must outlive the reader.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  std::vector<UndoHistoryEntry> entries() {
    skip_ws();
    std::vector<UndoHistoryEntry> out;
    if (peek() != '[') {
      std::size_t start = pos_;
      nlohmann::json value = value_at(0);
      fail("invalid type: " + describe(value, start) + ", expected a sequence", pos_ - 1);
    }
    ++pos_;
    skip_ws();
    if (peek() == ']') {
      ++pos_;
    } else {
      for (;;) {
        skip_ws();
        out.push_back(entry());
        skip_ws();
        // Tested before the read below, which has no bounds check of its own.
        if (at_end()) fail("EOF while parsing a list", pos_);
        char c = s_[pos_++];
        if (c == ']') break;
        if (c != ',') fail("expected `,` or `]`", pos_ - 1);
        skip_ws();
        // Without this look ahead, `]` after a comma would reach entry() and be reported as
        // "expected value".
        if (peek() == ']') fail("trailing comma", pos_);
      }
    }
    skip_ws();
    if (!at_end()) fail("trailing characters", pos_);
    return out;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;

  [[noreturn]] static void fail(std::string message, std::size_t at) { throw ParseError{std::move(message), at}; }

  bool at_end() const { return pos_ >= s_.size(); }
  // Gives '\0' at the end, so callers can compare without a bounds check. A real NUL byte looks
  // the same, so the end itself must be tested with at_end().
  char peek() const { return at_end() ? '\0' : s_[pos_]; }

  void skip_ws() {
    while (!at_end() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }

  // How an unexpected value is named in a type error.
  std::string describe(const nlohmann::json& value, std::size_t start) const {
    switch (value.type()) {
      case nlohmann::json::value_t::null: return "null";
      case nlohmann::json::value_t::boolean: return "boolean " + ticked(value.get<bool>() ? "true" : "false");
      case nlohmann::json::value_t::string: return "string " + nlohmann::json(value).dump();
      case nlohmann::json::value_t::array: return "sequence";
      case nlohmann::json::value_t::object: return "map";
      case nlohmann::json::value_t::number_float: return "floating point " + ticked(s_.substr(start, pos_ - start));
      default: return "integer " + ticked(s_.substr(start, pos_ - start));
    }
  }

  UndoHistoryEntry entry() {
    std::size_t start = pos_;
    if (peek() != '{') {
      nlohmann::json value = value_at(1);
      fail("invalid type: " + describe(value, start) + ", expected struct UndoHistoryEntry", pos_ - 1);
    }
    ++pos_;
    UndoHistoryEntry e;
    // Indexed like kFields and the case labels below; the three must change together.
    bool seen[5] = {false, false, false, false, false};
    static constexpr const char* kFields[5] = {"id", "kind", "action", "label", "timestamp_ms"};
    skip_ws();
    if (peek() == '}') {
      ++pos_;
    } else {
      for (;;) {
        skip_ws();
        if (at_end()) fail("EOF while parsing an object", pos_);
        if (peek() != '"') fail("key must be a string", pos_);
        std::string key = string_at();
        // Offset of the key's closing quote, where a duplicate is reported.
        std::size_t key_end = pos_ - 1;
        skip_ws();
        if (at_end()) fail("EOF while parsing an object", pos_);
        if (s_[pos_] != ':') fail("expected `:`", pos_);
        ++pos_;
        skip_ws();
        int field = -1;
        for (int i = 0; i < 5; ++i)
          if (key == kFields[i]) field = i;
        if (field >= 0) {
          // Checked before the value is read, so a repeated field is an error whatever follows it.
          if (seen[field]) fail("duplicate field " + ticked(key), key_end);
          seen[field] = true;
        }
        std::size_t value_start = pos_;
        // Values of unknown keys are parsed as well, so they must still be valid JSON.
        nlohmann::json value = value_at(2);
        switch (field) {
          case 0: e.id = text_field(value, value_start); break;
          case 1: e.kind = text_field(value, value_start); break;
          case 2: e.action = std::move(value); break;
          case 3: e.label = text_field(value, value_start); break;
          case 4: e.timestamp_ms = timestamp_field(value, value_start); break;
          default: break;  // other keys are skipped
        }
        skip_ws();
        if (at_end()) fail("EOF while parsing an object", pos_);
        char c = s_[pos_++];
        if (c == '}') break;
        if (c != ',') fail("expected `,` or `}`", pos_ - 1);
        skip_ws();
        if (peek() == '}') fail("trailing comma", pos_);
      }
    }
    // Reports the first absent field in declared order, at the closing brace: `{}` gives "missing
    // field `id`". A field given as null counts as present here.
    for (int i = 0; i < 5; ++i)
      if (!seen[i]) fail("missing field " + ticked(kFields[i]), pos_ - 1);
    return e;
  }

  std::string text_field(nlohmann::json& value, std::size_t start) const {
    if (!value.is_string()) fail("invalid type: " + describe(value, start) + ", expected a string", pos_ - 1);
    // Moves the string out, leaving `value` without its text; the caller does not use it again.
    return std::move(value.get_ref<std::string&>());
  }

  std::int64_t timestamp_field(const nlohmann::json& value, std::size_t start) const {
    // number_at stores only negative integers as signed, so this branch takes those, and each of
    // them fits. The second test is needed because is_number_integer is also true for unsigned
    // numbers.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
      auto n = value.get<std::uint64_t>();
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(n);
      // Reached by integers from 9223372036854775808 up to the unsigned 64-bit maximum. Larger
      // ones were parsed as floating point and get the type error below.
      fail("invalid value: integer " + ticked(s_.substr(start, pos_ - start)) + ", expected i64", pos_ - 1);
    }
    fail("invalid type: " + describe(value, start) + ", expected i64", pos_ - 1);
  }

  // Picks the parser from the first byte. Callers skip white space beforehand; a space here would
  // be "expected value".
  nlohmann::json value_at(int depth) {
    // Applies to scalars too: a number at depth 128 is accepted, one at 129 is not.
    if (depth > kDepthLimit) fail("recursion limit exceeded", pos_);
    if (at_end()) fail("EOF while parsing a value", pos_);
    char c = s_[pos_];
    switch (c) {
      case '{': return object_at(depth);
      case '[': return array_at(depth);
      case '"': return string_at();
      case 't': return literal("true", true);
      case 'f': return literal("false", false);
      case 'n': return literal("null", nullptr);
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return number_at();
        fail("expected value", pos_);
    }
  }

  // Fails at the first differing byte: "trve" points at the `v`. Anything directly after the word
  // is left for the caller's separator check, so "nullx" fails there.
  nlohmann::json literal(std::string_view word, nlohmann::json value) {
    for (char expected : word) {
      if (at_end()) fail("EOF while parsing a value", pos_);
      if (s_[pos_] != expected) fail("expected ident", pos_);
      ++pos_;
    }
    return value;
  }

  nlohmann::json object_at(int depth) {
    ++pos_;
    nlohmann::json out = nlohmann::json::object();
    skip_ws();
    if (peek() == '}') {
      ++pos_;
      return out;
    }
    for (;;) {
      skip_ws();
      if (at_end()) fail("EOF while parsing an object", pos_);
      if (peek() != '"') fail("key must be a string", pos_);
      std::string key = string_at();
      skip_ws();
      if (at_end()) fail("EOF while parsing an object", pos_);
      if (s_[pos_] != ':') fail("expected `:`", pos_);
      ++pos_;
      skip_ws();
      // The recursion depth grows here and in array_at, and nowhere else.
      out[key] = value_at(depth + 1);  // inside an action, a later key wins
      skip_ws();
      if (at_end()) fail("EOF while parsing an object", pos_);
      char c = s_[pos_++];
      if (c == '}') return out;
      if (c != ',') fail("expected `,` or `}`", pos_ - 1);
      skip_ws();
      if (peek() == '}') fail("trailing comma", pos_);
    }
  }

  nlohmann::json array_at(int depth) {
    ++pos_;
    nlohmann::json out = nlohmann::json::array();
    skip_ws();
    if (peek() == ']') {
      ++pos_;
      return out;
    }
    for (;;) {
      skip_ws();
      out.push_back(value_at(depth + 1));
      skip_ws();
      if (at_end()) fail("EOF while parsing a list", pos_);
      char c = s_[pos_++];
      if (c == ']') return out;
      if (c != ',') fail("expected `,` or `]`", pos_ - 1);
      skip_ws();
      if (peek() == ']') fail("trailing comma", pos_);
    }
  }

  // Reads exactly four hex digits of either case, first digit highest: "00e9" gives 233. A bad
  // digit is reported at its own position.
  unsigned hex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      if (at_end()) fail("EOF while parsing a string", pos_);
      char c = s_[pos_];
      unsigned digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else fail("invalid escape", pos_);
      value = value * 16 + digit;
      ++pos_;
    }
    return value;
  }

  // Expects a code point up to 0x10FFFF that is no surrogate; string_at has already rejected or
  // joined those. 0xE9 takes the second branch and becomes C3 A9.
  static void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // The text has been checked as UTF-8 already; only escapes need work.
  std::string string_at() {
    // Steps over the opening quote, which the caller has already seen.
    ++pos_;
    std::string out;
    for (;;) {
      if (at_end()) fail("EOF while parsing a string", pos_);
      char c = s_[pos_];
      if (c == '"') {
        ++pos_;
        return out;
      }
      // The cast matters: where char is signed, the bytes of non-ASCII text are negative and would
      // be taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20)
        fail("control character (\\u0000-\\u001F) found while parsing a string", pos_);
      if (c != '\\') {
        out.push_back(c);
        ++pos_;
        continue;
      }
      ++pos_;
      if (at_end()) fail("EOF while parsing a string", pos_);
      char e = s_[pos_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          unsigned cp = hex4();
          // A low half is only valid straight after a high half, and that case is consumed below.
          if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone trailing surrogate in hex escape", pos_ - 1);
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (pos_ + 1 >= s_.size() || s_[pos_] != '\\' || s_[pos_ + 1] != 'u')
              fail("lone leading surrogate in hex escape", pos_ - 1);
            pos_ += 2;
            unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("lone leading surrogate in hex escape", pos_ - 1);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append_utf8(out, cp);
          break;
        }
        default: fail("invalid escape", pos_ - 1);
      }
    }
  }

  bool digit_here() const { return !at_end() && s_[pos_] >= '0' && s_[pos_] <= '9'; }

  // Checks the JSON number grammar by hand and converts afterwards, since strtoll and strtod
  // accept forms that JSON forbids, such as a leading plus sign or hex.
  nlohmann::json number_at() {
    std::size_t start = pos_;
    bool negative = peek() == '-';
    if (negative) ++pos_;
    if (!digit_here()) fail(at_end() ? "EOF while parsing a value" : "invalid number", pos_);
    if (s_[pos_] == '0') {
      ++pos_;
      // A leading zero must stand alone: "01" is refused at the 1.
      if (digit_here()) fail("invalid number", pos_);
    } else {
      while (digit_here()) ++pos_;
    }
    bool is_float = false;
    if (peek() == '.') {
      is_float = true;
      ++pos_;
      if (!digit_here()) fail(at_end() ? "EOF while parsing a value" : "invalid number", pos_);
      while (digit_here()) ++pos_;
    }
    if (peek() == 'e' || peek() == 'E') {
      is_float = true;
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!digit_here()) fail(at_end() ? "EOF while parsing a value" : "invalid number", pos_);
      while (digit_here()) ++pos_;
    }
    std::string token(s_.substr(start, pos_ - start));
    if (!is_float) {
      // The conversions set errno only on failure, so an older value must be cleared first.
      errno = 0;
      char* end = nullptr;
      if (negative) {
        long long v = std::strtoll(token.c_str(), &end, 10);
        if (errno == 0) return nlohmann::json(static_cast<std::int64_t>(v));
      } else {
        unsigned long long v = std::strtoull(token.c_str(), &end, 10);
        // An integer that does not fit 64 bits falls through to double: 18446744073709551616 is
        // kept as floating point, possibly rounded.
        if (errno == 0) return nlohmann::json(static_cast<std::uint64_t>(v));
      }
    }
    errno = 0;
    double d = std::strtod(token.c_str(), nullptr);
    // 1e400 overflows to infinity and is refused, as JSON has no way to write it.
    if (!std::isfinite(d)) fail("number out of range", pos_ - 1);
    return nlohmann::json(d);
  }
};

std::string with_position(std::string_view text, const ParseError& error) {
  std::size_t at = std::min(error.at, text.size());
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  return error.message + " at line " + std::to_string(line) + " column " + std::to_string(at - line_start + 1);
}

}  // namespace

std::expected<std::vector<UndoHistoryEntry>, std::string> parse_history(std::string_view text) {
  try {
    // The entries own their strings, so they stay valid after the reader and `text` are gone.
    return Reader(text).entries();
  } catch (const ParseError& error) {
    return std::unexpected(with_position(text, error));
  }
}

}  // namespace undo_history
