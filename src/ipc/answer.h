#pragma once
// Turning a worker's outcome into the call's answer: the value as compact JSON
// text, or the worker's error string unchanged. Records are written through
// their `to_json(nlohmann::ordered_json&, const Record&)`, which lists every
// field in declared order; absent optional texts are written as null.

#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace ipc {

using Answer = std::expected<std::string, std::string>;

// Compact JSON; invalid UTF-8 (which decoded git output never holds) is replaced.
inline std::string dump(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

template <typename T>
std::string to_wire(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else {
    return dump(nlohmann::ordered_json(value));
  }
}

template <typename T>
Answer answer(std::expected<T, std::string> outcome) {
  if (!outcome) return std::unexpected(std::move(outcome.error()));
  if constexpr (std::is_void_v<T>) {
    return std::string("null");
  } else {
    return to_wire(*outcome);
  }
}

// Workers that cannot fail give their value directly.
template <typename T>
Answer answer(T value) {
  return to_wire(value);
}

}  // namespace ipc

// Optional fields are written as null when absent.
NLOHMANN_JSON_NAMESPACE_BEGIN
template <typename T>
struct adl_serializer<std::optional<T>> {
  template <typename Json>
  static void to_json(Json& j, const std::optional<T>& value) {
    if (value)
      j = *value;
    else
      j = nullptr;
  }
  template <typename Json>
  static void from_json(const Json& j, std::optional<T>& value) {
    if (j.is_null())
      value.reset();
    else
      value = j.template get<T>();
  }
};
NLOHMANN_JSON_NAMESPACE_END
