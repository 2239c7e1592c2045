#include "git/availability.h"

#include <glib.h>

#include "git/runner.h"
#include "text.h"

namespace git {

void to_json(nlohmann::ordered_json& j, const GitAvailability& value) {
  j = nlohmann::ordered_json{{"available", value.available}, {"version", nullptr}};
  if (value.version) j["version"] = *value.version;
}

GitAvailability check_git_available_sync() {
  gchar* argv[] = {const_cast<gchar*>("git"), const_cast<gchar*>("--version"), nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  gboolean started = g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err,
                                  &status, &error);
  GitAvailability result;
  if (started && g_spawn_check_wait_status(status, nullptr)) {
    result.available = true;
    result.version = text::trim(decode_utf8_lossy(out ? out : ""));
  }
  if (error) g_error_free(error);
  g_free(out);
  g_free(err);
  return result;
}

}  // namespace git
