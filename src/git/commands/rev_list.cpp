/*
 * Turns a count printed by git into a 32-bit number, or into nothing when the text is not wholly a
 * number.
 */
#include "git/commands/rev_list.h"

#include <charconv>

#include "text.h"

namespace git::commands {

std::optional<std::uint32_t> parse_count(std::string_view raw) {
  std::string trimmed = text::trim(raw);
  std::string_view digits = trimmed;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // "12x" stops before the end and "4294967296" overflows; both give nothing.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace git::commands
