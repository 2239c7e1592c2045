// Small text helpers: decoding bytes as UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text.h"

namespace {

TEST(DecodeUtf8Lossy, ReplacesEachBrokenSequence) {
  struct Case {
    std::string bytes, text;
  };
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  for (const auto& c : std::vector<Case>{
           {"plain", "plain"},
           {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
           {"a\xFF" "b", "a" + r + "b"},
           {"\xC3", r},                          // cut short at the end
           {"\xE2\x82" "x", r + "x"},            // a valid prefix becomes one replacement
           {"\xC0\xAF", r + r},                  // overlong
           {"\xED\xA0\x80", r + r + r},          // surrogate
           {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
           {"\x80", r},
           // Long runs of ASCII around characters and broken bytes, at every place in a word.
           {std::string(13, 'a') + "\xFF" + std::string(9, 'b'), std::string(13, 'a') + r + std::string(9, 'b')},
           {std::string(8, 'a') + "\xC3\xA9" + std::string(7, 'b') + "\xE2\x82",
            std::string(8, 'a') + "\xC3\xA9" + std::string(7, 'b') + r},
           {std::string(15, 'a') + "\xC3", std::string(15, 'a') + r},
       })
    EXPECT_EQ(text::decode_utf8_lossy(c.bytes), c.text);
}

}  // namespace
