/*
 * Loads and saves a repository's undo history and converts single entries to and from JSON. Both
 * directions first ask git where the file lives. A load then reads the whole file, checks that it
 * is UTF-8 and hands the text to parse_history; a save serializes the entries, takes the lock of
 * that file and swaps in a complete new file. File errors come back as strings in std::expected,
 * while from_json reports a bad entry by throwing.
 */
#include "undo_history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "git/runner.h"
#include "text.h"

namespace undo_history {

// An ordered_json keeps insertion order, so the order of these assignments is the order of the
// keys in the saved file.
void to_json(nlohmann::ordered_json& j, const UndoHistoryEntry& value) {
  j = nlohmann::ordered_json::object();
  j["id"] = value.id;
  j["kind"] = value.kind;
  j["action"] = nlohmann::ordered_json(value.action);  // keeps the byte order of its keys
  j["label"] = value.label;
  j["timestamp_ms"] = value.timestamp_ms;
}

namespace {

// Names a value for the type errors below. Numbers are printed from the parsed value, not from
// their source text, which is no longer at hand here.
std::string describe(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case nlohmann::json::value_t::string: return "string " + value.dump();
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    case nlohmann::json::value_t::number_float: return "floating point `" + value.dump() + "`";
    default: return "integer `" + value.dump() + "`";
  }
}

const nlohmann::json& field(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) throw std::invalid_argument(std::string("missing field `") + key + "`");
  return *it;
}

std::string text_field(const nlohmann::json& j, const char* key) {
  const nlohmann::json& value = field(j, key);
  if (!value.is_string()) throw std::invalid_argument("invalid type: " + describe(value) + ", expected a string");
  return value.get<std::string>();
}

std::int64_t timestamp_field(const nlohmann::json& j) {
  const nlohmann::json& value = field(j, "timestamp_ms");
  // Must come before the is_number_integer test, which is true for unsigned numbers as well.
  // Without the range check 9223372036854775808 would turn into a negative timestamp.
  if (value.is_number_unsigned()) {
    auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      throw std::invalid_argument("invalid value: integer `" + value.dump() + "`, expected i64");
    return static_cast<std::int64_t>(n);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  throw std::invalid_argument("invalid type: " + describe(value) + ", expected i64");
}

// Bytes that are UTF-8 throughout: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      // C0 and C1 are missing from the leads accepted below because they could only start overlong
      // two-byte forms.
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end is refused here, which also keeps the inner loop within `s`.
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 AF decodes to 0x2F (overlong), ED A0 80
    // to 0xD800 (a surrogate) and F4 90 80 80 to 0x110000 (too large).
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::expected<std::string, std::string> read_whole(const std::filesystem::path& file) {
  // Non-blocking, so that a pipe put at the history's place reads as empty
  // instead of holding a worker forever; regular files ignore the flag.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(text::os_error(errno));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may overwrite errno.
      int err = errno;
      ::close(fd);
      return std::unexpected(text::os_error(err));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!valid_utf8(bytes)) return std::unexpected(std::string("stream did not contain valid UTF-8"));
  return bytes;
}

bool only_white_space(std::string_view s) { return text::trim(s).empty(); }

// Saves of one file happen one at a time; each file has its own lock.
std::mutex& lock_for(const std::filesystem::path& file) {
  static std::mutex registry_lock;
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;
  std::lock_guard guard(registry_lock);
  // The absolute, normalized path is the key, so "repo/./.git/x" and "repo/.git/x" share one lock.
  auto& slot = locks[std::filesystem::absolute(file).lexically_normal().string()];
  if (!slot) slot = std::make_unique<std::mutex>();
  // The reference outlives the registry guard. That holds because entries are never erased and
  // each mutex stays in its own allocation.
  return *slot;
}

// The process id keeps two processes apart, and the counter keeps two calls within one process
// apart, even at the same clock reading.
std::string temporary_name() {
  static std::atomic<unsigned> counter{0};
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::string(".") + kFileName + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(now) + ".tmp";
}

// write may take only part of the bytes, so the rest is offered again until none is left. On
// false, errno still holds the reason for the caller.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A new file beside the history, filled and flushed, then renamed over it:
// a reader sees the old list or the new one, never a part, and a symbolic
// link at the history's place is replaced rather than written through.
std::expected<void, std::string> replace_file(const std::filesystem::path& file, std::string_view bytes) {
  // Same folder as the target, because rename cannot cross file systems.
  std::filesystem::path temp = file.parent_path() / temporary_name();
  // O_EXCL makes an existing file of this name an error instead of overwriting it.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(text::os_error(errno));
  // The flush comes before the rename; otherwise a crash could leave the history's name on a file
  // whose data never reached the disk.
  if (!write_all(fd, bytes) || ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(text::os_error(err));
  }
  // A write error may only surface at close, so the old history is kept in that case too.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return std::unexpected(text::os_error(err));
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return std::unexpected(text::os_error(err));
  }
  return {};
}

}  // namespace

void from_json(const nlohmann::json& j, UndoHistoryEntry& value) {
  if (!j.is_object())
    throw std::invalid_argument("invalid type: " + describe(j) + ", expected struct UndoHistoryEntry");
  // Filled separately and moved at the end, so `value` is unchanged when a field throws. Unknown
  // keys are ignored; `action` must be present but may be null.
  UndoHistoryEntry entry;
  entry.id = text_field(j, "id");
  entry.kind = text_field(j, "kind");
  entry.action = field(j, "action");
  entry.label = text_field(j, "label");
  entry.timestamp_ms = timestamp_field(j);
  value = std::move(entry);
}

std::filesystem::path history_file(const std::string& repo_path) {
  // A subfolder's ".git" does not exist and a linked worktree's is a file:
  // git names the folder that holds this working tree's own state.
  auto dir = git::run_git_read_only(repo_path, {"rev-parse", "--absolute-git-dir"});
  if (dir && dir->success) {
    // git ends the path with a line feed, which must not become part of the folder name.
    std::string folder = text::trim(dir->stdout_text);
    if (!folder.empty()) return std::filesystem::path(folder) / kFileName;
  }
  return std::filesystem::path(repo_path) / ".git" / kFileName;
}

std::string write_history(const std::vector<UndoHistoryEntry>& entries) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& entry : entries) list.push_back(entry);
  return list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::expected<std::vector<UndoHistoryEntry>, std::string> load_undo_history_sync(std::string repo_path) {
  std::filesystem::path file = history_file(repo_path);
  struct stat info{};
  // A failed stat, as before the first save, means an empty history. Failures from here on are
  // returned as errors.
  if (::stat(file.c_str(), &info) != 0) return std::vector<UndoHistoryEntry>{};
  auto text = read_whole(file);
  if (!text) return std::unexpected(std::move(text.error()));
  // The parser would report an end-of-file error for a blank file, so it is answered here.
  if (only_white_space(*text)) return std::vector<UndoHistoryEntry>{};
  return parse_history(*text);
}

std::expected<void, std::string> save_undo_history_sync(std::string repo_path, std::vector<UndoHistoryEntry> entries) {
  std::filesystem::path file = history_file(repo_path);
  std::string bytes = write_history(entries);
  // Serializing needs no lock; only the replacement is serialized. Of two saves of one file, the
  // one that gets the lock last leaves its list in place.
  std::lock_guard guard(lock_for(file));
  return replace_file(file, bytes);
}

}  // namespace undo_history
