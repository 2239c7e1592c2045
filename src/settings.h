#pragma once
// The tour marker: an empty file in the application data folder that records
// that the guided tour was offered to this user.

#include <expected>
#include <filesystem>
#include <string>

#include "shell/app_handle.h"

namespace settings {

inline constexpr const char* kTourMarkerName = "tour_offered_v2";

// The marker's path; creates the data folder when it is missing.
std::expected<std::filesystem::path, std::string> tour_marker_path(const shell::AppHandle& app);

std::expected<bool, std::string> check_tour_offered(const shell::AppHandle& app);
std::expected<void, std::string> mark_tour_offered(const shell::AppHandle& app);

}  // namespace settings
