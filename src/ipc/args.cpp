/*
 * Decodes the JSON arguments of a call into typed values. A kind's read looks its key up with
 * find_arg, checks the JSON type and copies the value out. A failed check ends in reject_argument,
 * whose exception unwinds to run_command and becomes the call's rejection, so the worker never
 * starts on a partly read argument list. Required kinds refuse an absent key, while optional kinds
 * turn absence and null alike into nullopt. Strings must also pass the U+0000 check before they
 * are returned.
 */
#include "ipc/args.h"

namespace ipc {

void reject_argument(std::string_view command, std::string_view key, std::string_view reason) {
  throw InvalidArgument("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                        "`: " + std::string(reason));
}

// The pointer leads into `args`, so it is valid only while that value lives unchanged. Arguments
// that are not an object, such as null or an array, count as having no keys.
const nlohmann::json* find_arg(const nlohmann::json& args, std::string_view key) {
  if (!args.is_object()) return nullptr;
  auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}

std::string describe_json_type(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer: return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case nlohmann::json::value_t::string: return "string " + value.dump();
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    default: return "value";
  }
}

namespace {

// For key `repoPath` of command `pull` the full text is "invalid args `repoPath` for command
// `pull`: command pull missing required key repoPath".
[[noreturn]] void missing(std::string_view command, std::string_view key) {
  reject_argument(command, key, "command " + std::string(command) + " missing required key " + std::string(key));
}

[[noreturn]] void wrong_type(std::string_view command, std::string_view key, const nlohmann::json& value,
                             std::string_view expected) {
  reject_argument(command, key, "invalid type: " + describe_json_type(value) + ", expected " + std::string(expected));
}

// U+0000 in a text argument: nothing the program hands to git or to the
// system may hold it (a C string ends there, so ".git\0" would pass a
// comparison with ".git" and then name ".git").
[[noreturn]] void holds_nul(std::string_view command, std::string_view key, const nlohmann::json& value) {
  reject_argument(command, key, "invalid value: " + describe_json_type(value) + ", expected a string without U+0000");
}

// The caller must have checked that `value` is a string, since get_ref throws on another type. The
// reference points into `value`, and the read methods copy it on return.
const std::string& checked_string(std::string_view command, std::string_view key, const nlohmann::json& value) {
  const auto& text = value.get_ref<const std::string&>();
  if (text.find('\0') != std::string::npos) holds_nul(command, key, value);
  return text;
}

// A JSON number written as a whole number that fits 64 unsigned bits. The
// parser keeps "2" unsigned, "-1" signed and "2.0"/"2e0" floating, so the
// parsed type is exactly the written form.
bool read_unsigned(const nlohmann::json& value, std::uint64_t& out) {
  if (value.is_number_unsigned()) {
    out = value.get<std::uint64_t>();
    return true;
  }
  // A value built in code from a signed int can hold 2 as a signed number, which the test above
  // misses. -1 fails both tests, and so does 18446744073709551616, one past the range, which the
  // parser stores as floating.
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    out = static_cast<std::uint64_t>(value.get<std::int64_t>());
    return true;
  }
  return false;
}

}  // namespace

// Searches nested arrays and objects depth first and stops at the first hit; numbers, booleans and
// null hold no text.
bool holds_nul_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>().find('\0') != std::string::npos;
  if (value.is_object())
    for (const auto& [name, member] : value.items())
      if (name.find('\0') != std::string::npos || holds_nul_text(member)) return true;
  if (value.is_array())
    for (const auto& element : value)
      if (holds_nul_text(element)) return true;
  return false;
}

// RecordArray calls this on each element before decoding it, because a record's from_json does not
// go through checked_string.
void reject_nul_text(std::string_view command, std::string_view key, const nlohmann::json& value) {
  if (holds_nul_text(value)) holds_nul(command, key, value);
}

std::string String::read(const nlohmann::json& args, std::string_view command) const {
  const nlohmann::json* value = find_arg(args, key);
  if (!value) missing(command, key);
  if (!value->is_string()) wrong_type(command, key, *value, "a string");
  return checked_string(command, key, *value);
}

std::optional<std::string> OptionalString::read(const nlohmann::json& args, std::string_view command) const {
  const nlohmann::json* value = find_arg(args, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) wrong_type(command, key, *value, "a string");
  return checked_string(command, key, *value);
}

std::uint64_t Unsigned::read(const nlohmann::json& args, std::string_view command) const {
  const nlohmann::json* value = find_arg(args, key);
  if (!value) missing(command, key);
  std::uint64_t out = 0;
  if (!read_unsigned(*value, out)) wrong_type(command, key, *value, "u64");
  return out;
}

// Nothing is converted: 0, 1 and "true" are refused, and so is null, which OptionalBool accepts.
bool Bool::read(const nlohmann::json& args, std::string_view command) const {
  const nlohmann::json* value = find_arg(args, key);
  if (!value) missing(command, key);
  if (!value->is_boolean()) wrong_type(command, key, *value, "a boolean");
  return value->get<bool>();
}

std::optional<bool> OptionalBool::read(const nlohmann::json& args, std::string_view command) const {
  const nlohmann::json* value = find_arg(args, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_boolean()) wrong_type(command, key, *value, "a boolean");
  return value->get<bool>();
}

std::vector<std::uint64_t> UnsignedArray::read(const nlohmann::json& args, std::string_view command) const {
  const nlohmann::json* value = find_arg(args, key);
  if (!value) missing(command, key);
  if (!value->is_array()) wrong_type(command, key, *value, "a sequence");
  std::vector<std::uint64_t> out;
  out.reserve(value->size());
  for (const auto& element : *value) {
    std::uint64_t n = 0;
    // One bad element refuses the whole array, and the message describes that element: [1, -2]
    // gives "invalid type: integer `-2`, expected u64".
    if (!read_unsigned(element, n)) wrong_type(command, key, element, "u64");
    out.push_back(n);
  }
  return out;
}

// An empty array gives an empty vector, distinct from the nullopt of an absent key. Null is
// accepted only for the whole argument: ["a", null] is refused.
std::optional<std::vector<std::string>> OptionalStringArray::read(const nlohmann::json& args,
                                                                  std::string_view command) const {
  const nlohmann::json* value = find_arg(args, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_array()) wrong_type(command, key, *value, "a sequence");
  std::vector<std::string> out;
  out.reserve(value->size());
  for (const auto& element : *value) {
    if (!element.is_string()) wrong_type(command, key, element, "a string");
    out.push_back(checked_string(command, key, element));
  }
  return out;
}

}  // namespace ipc
