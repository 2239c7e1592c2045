/*
 * Keeps one yes-or-no fact on disk as the presence of a marker file: asking looks for the file,
 * marking creates it. Both go through the path function first, so even asking creates the data
 * folder.
 */
#include "settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "text.h"

namespace settings {

std::expected<std::filesystem::path, std::string> tour_marker_path(const shell::AppHandle& app) {
  auto folder = shell::app_data_dir(app);
  if (!folder) return std::unexpected(folder.error());
  std::error_code ec;
  std::filesystem::create_directories(*folder, ec);
  if (ec) return std::unexpected(text::os_error(ec.value()));
  return *folder / kTourMarkerName;
}

std::expected<bool, std::string> check_tour_offered(const shell::AppHandle& app) {
  auto marker = tour_marker_path(app);
  if (!marker) return std::unexpected(marker.error());
  struct stat info;
  // The file's contents are not read, and any failure of stat, not just a missing file, answers
  // false.
  return ::stat(marker->c_str(), &info) == 0;
}

std::expected<void, std::string> mark_tour_offered(const shell::AppHandle& app) {
  auto marker = tour_marker_path(app);
  if (!marker) return std::unexpected(marker.error());
  int fd = ::open(marker->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(text::os_error(errno));
  ::close(fd);
  return {};
}

}  // namespace settings
