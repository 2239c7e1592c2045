#include "shell/updater/fetch.h"

#include <libsoup/soup.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <strings.h>
#include <vector>

#include "text.h"

namespace shell::updater {
namespace {

struct GObjectFree {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
template <typename T>
using Owned = std::unique_ptr<T, GObjectFree>;

std::string take_error(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

std::expected<Owned<SoupSession>, std::string> make_session(const FetchOptions& options) {
  Owned<SoupSession> session(soup_session_new_with_options("timeout", options.timeout_secs, "idle-timeout",
                                                           options.timeout_secs, nullptr));
  if (!options.trusted_ca_file.empty()) {
    GError* error = nullptr;
    GTlsDatabase* database = g_tls_file_database_new(options.trusted_ca_file.c_str(), &error);
    if (!database) return std::unexpected("cannot load the trusted certificates: " + take_error(error));
    soup_session_set_tls_database(session.get(), database);
    g_object_unref(database);
  }
  return session;
}

std::expected<Owned<SoupMessage>, std::string> make_message(const std::string& url) {
  if (!is_https(url)) return std::unexpected("refusing to fetch " + url + ": only https:// is allowed");
  SoupMessage* message = soup_message_new("GET", url.c_str());
  if (!message) return std::unexpected("not a valid address: " + url);
  return Owned<SoupMessage>(message);
}

std::string network_error(const std::string& url, GError* error) {
  return "could not reach " + url + ": " + take_error(error);
}

// Redirects are followed (release hosts use them), but a reply that ended up
// on a plain-HTTP address is never used.
std::expected<void, std::string> stayed_secure(SoupMessage* message, const std::string& url) {
  GUri* final_uri = soup_message_get_uri(message);
  const char* scheme = final_uri ? g_uri_get_scheme(final_uri) : nullptr;
  if (scheme && g_ascii_strcasecmp(scheme, "https") == 0) return {};
  char* where = final_uri ? g_uri_to_string(final_uri) : g_strdup("an unknown address");
  std::string text = "refusing " + url + ": it redirected to " + where + ", and only https:// is allowed";
  g_free(where);
  return std::unexpected(text);
}

}  // namespace

bool is_https(const std::string& url) { return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0; }

std::expected<HttpReply, std::string> fetch(const std::string& url, const FetchOptions& options) {
  auto message = make_message(url);
  if (!message) return std::unexpected(message.error());
  auto session = make_session(options);
  if (!session) return std::unexpected(session.error());
  GError* error = nullptr;
  GBytes* bytes = soup_session_send_and_read(session->get(), message->get(), nullptr, &error);
  if (!bytes) return std::unexpected(network_error(url, error));
  if (auto secure = stayed_secure(message->get(), url); !secure) {
    g_bytes_unref(bytes);
    return std::unexpected(secure.error());
  }
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  HttpReply reply{soup_message_get_status(message->get()), std::string(data ? data : "", size)};
  g_bytes_unref(bytes);
  return reply;
}

std::expected<void, std::string> download_to(const std::string& url, int fd, const FetchOptions& options) {
  auto message = make_message(url);
  if (!message) return std::unexpected(message.error());
  auto session = make_session(options);
  if (!session) return std::unexpected(session.error());
  GError* error = nullptr;
  Owned<GInputStream> stream(soup_session_send(session->get(), message->get(), nullptr, &error));
  if (!stream) return std::unexpected(network_error(url, error));
  if (auto secure = stayed_secure(message->get(), url); !secure) return std::unexpected(secure.error());
  unsigned status = soup_message_get_status(message->get());
  if (status < 200 || status > 299)
    return std::unexpected("the download of " + url + " failed with HTTP status " + std::to_string(status));
  std::vector<char> buffer(1 << 16);
  while (true) {
    gssize got = g_input_stream_read(stream.get(), buffer.data(), buffer.size(), nullptr, &error);
    if (got < 0) return std::unexpected(network_error(url, error));
    if (got == 0) break;
    for (gssize done = 0; done < got;) {
      ssize_t wrote = ::write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return std::unexpected("cannot write the update: " + text::os_error(errno));
      }
      done += wrote;
    }
  }
  g_input_stream_close(stream.get(), nullptr, nullptr);
  return {};
}

}  // namespace shell::updater
