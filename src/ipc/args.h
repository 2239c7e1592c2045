#pragma once
// Argument kinds of the IPC commands. Each kind reads one key of the JSON
// argument object and throws `InvalidArgument` when the value is not of its
// kind; the command body turns that into the call's rejection.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ipc {

struct InvalidArgument : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "invalid args `key` for command `cmd`: reason"
[[noreturn]] void reject_argument(std::string_view command, std::string_view key, std::string_view reason);

// The value under `key`, or nullptr when the key is absent.
const nlohmann::json* find_arg(const nlohmann::json& args, std::string_view key);

std::string describe_json_type(const nlohmann::json& value);

// Whether any text in `value` (member names included) holds U+0000.
bool holds_nul_text(const nlohmann::json& value);
// Rejects the argument when any text in `value` holds U+0000.
void reject_nul_text(std::string_view command, std::string_view key, const nlohmann::json& value);

// Every text argument is refused when it holds U+0000.
struct String {
  std::string_view key;
  std::string read(const nlohmann::json& args, std::string_view command) const;
};

struct OptionalString {
  std::string_view key;
  std::optional<std::string> read(const nlohmann::json& args, std::string_view command) const;
};

struct Unsigned {
  std::string_view key;
  std::uint64_t read(const nlohmann::json& args, std::string_view command) const;
};

struct Bool {
  std::string_view key;
  bool read(const nlohmann::json& args, std::string_view command) const;
};

struct OptionalBool {
  std::string_view key;
  std::optional<bool> read(const nlohmann::json& args, std::string_view command) const;
};

struct UnsignedArray {
  std::string_view key;
  std::vector<std::uint64_t> read(const nlohmann::json& args, std::string_view command) const;
};

struct OptionalStringArray {
  std::string_view key;
  std::optional<std::vector<std::string>> read(const nlohmann::json& args, std::string_view command) const;
};

// An array of records decoded with the record's `from_json`; a decoder that
// throws marks the argument invalid.
template <typename Record>
struct RecordArray {
  std::string_view key;
  std::vector<Record> read(const nlohmann::json& args, std::string_view command) const {
    const nlohmann::json* value = find_arg(args, key);
    if (!value)
      reject_argument(command, key, "command " + std::string(command) + " missing required key " + std::string(key));
    if (!value->is_array())
      reject_argument(command, key, "invalid type: " + describe_json_type(*value) + ", expected a sequence");
    std::vector<Record> out;
    out.reserve(value->size());
    for (const auto& element : *value) {
      reject_nul_text(command, key, element);
      try {
        out.push_back(element.get<Record>());
      } catch (const std::exception& e) {
        reject_argument(command, key, e.what());
      }
    }
    return out;
  }
};

}  // namespace ipc
