/*
 * Performs blocking HTTPS GET requests through libsoup, either reading a small reply into memory
 * or streaming a body into a descriptor. Both routes build a fresh session and go through one
 * redirect loop, which hands back the final message, its open stream and the address it came from.
 * The body is then read in pieces of up to 64 KiB, with the size limit tested after each read. The
 * streaming route also starts a watcher thread that cancels the request once its total time is
 * used up. GObject references sit in owning pointers, so an early error return releases them.
 */
#include "shell/updater/fetch.h"

#include <libsoup/soup.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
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

// Consumes `error`: the message is copied before the GError is freed, so a caller must not touch
// or free it afterwards. Null is accepted and gives "unknown error".
std::string take_error(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

std::expected<Owned<SoupSession>, std::string> make_session(const FetchOptions& options) {
  // "timeout" limits how long a socket operation may stall, not how long a whole transfer may
  // take; a slow but steady reply never trips it.
  Owned<SoupSession> session(soup_session_new_with_options("timeout", options.timeout_secs, "idle-timeout",
                                                           options.timeout_secs, nullptr));
  if (!options.trusted_ca_file.empty()) {
    GError* error = nullptr;
    GTlsDatabase* database = g_tls_file_database_new(options.trusted_ca_file.c_str(), &error);
    if (!database) return std::unexpected("cannot load the trusted certificates: " + take_error(error));
    soup_session_set_tls_database(session.get(), database);
    // The session holds its own reference to the database, so the one created here has to be
    // dropped.
    g_object_unref(database);
  }
  return session;
}

std::expected<Owned<SoupMessage>, std::string> make_message(const std::string& url) {
  // Checked before a message exists. The redirect loop builds every hop's message here, so the
  // first address and later ones meet the same rule.
  if (!is_https(url)) return std::unexpected("refusing to fetch " + url + ": only https:// is allowed");
  SoupMessage* message = soup_message_new("GET", url.c_str());
  if (!message) return std::unexpected("not a valid address: " + url);
  return Owned<SoupMessage>(message);
}

std::string network_error(const std::string& url, GError* error) {
  return "could not reach " + url + ": " + take_error(error);
}

bool is_followed_redirect(unsigned status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Members are destroyed in reverse order, so the stream is released before the message it belongs
// to.
struct Opened {
  Owned<SoupMessage> message;
  Owned<GInputStream> stream;
  std::string url;  // where the reply came from
};

// Sends the request and follows redirects ourselves, one hop at a time, each
// only to an https address and at most kMaxRedirects of them: libsoup's own
// following would send a plain-HTTP request before we could refuse it, and
// would let a plain hop in the middle choose where the chain ends.
std::expected<Opened, std::string> open_following(SoupSession* session, const std::string& first_url,
                                                  GCancellable* cancellable) {
  std::string url = first_url;
  for (int hop = 0;; ++hop) {
    auto message = make_message(url);
    if (!message) return std::unexpected(message.error());
    // Makes libsoup return a 3xx reply like any other, which leaves the decision to the loop.
    soup_message_add_flags(message->get(), SOUP_MESSAGE_NO_REDIRECT);
    GError* error = nullptr;
    Owned<GInputStream> stream(soup_session_send(session, message->get(), cancellable, &error));
    if (!stream) return std::unexpected(network_error(url, error));
    unsigned status = soup_message_get_status(message->get());
    const char* location =
        soup_message_headers_get_one(soup_message_get_response_headers(message->get()), "Location");
    // A status such as 304, or a redirect without a Location header, counts as the final reply. It
    // is then up to the caller to judge the status.
    if (!is_followed_redirect(status) || !location) return Opened{std::move(*message), std::move(stream), url};
    g_input_stream_close(stream.get(), nullptr, nullptr);
    // `hop` equals the number of redirects already followed. With a limit of 5, requests run at
    // hops 0 to 5, six in all, and a redirect answered at hop 5 is refused.
    if (hop >= kMaxRedirects)
      return std::unexpected("refusing " + first_url + ": more than " + std::to_string(kMaxRedirects) + " redirects");
    // Location may be relative: "/b" is resolved against the host of the current address. If
    // resolving fails, the raw text is kept and has to pass the https test below.
    char* resolved = g_uri_resolve_relative(url.c_str(), location, G_URI_FLAGS_NONE, nullptr);
    std::string next = resolved ? resolved : location;
    g_free(resolved);
    if (!is_https(next))
      return std::unexpected("refusing " + first_url + ": it redirected to " + next + ", and only https:// is allowed");
    url = std::move(next);
  }
}

// Cancels a download that has run for too long, however it trickles.
class Deadline {
 public:
  // `cancellable` is borrowed and must outlive this object. The clock starts at construction,
  // because the watcher thread begins waiting at once.
  Deadline(GCancellable* cancellable, unsigned secs)
      : cancellable_(cancellable), thread_([this, secs] { watch(secs); }) {}
  // Setting `done_` wakes the watcher early, so a finished download does not wait out the
  // remaining time. Joining guarantees that the thread no longer uses the members or the
  // cancellable when they go away.
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  bool expired() {
    std::lock_guard lock(mutex_);
    return expired_;
  }

 private:
  void watch(unsigned secs) {
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wake-ups: the result is false only when the time ran out with
    // `done_` still unset.
    if (!changed_.wait_for(lock, std::chrono::seconds(secs), [&] { return done_; })) {
      // Set before cancelling, so a reader woken by the cancellation finds expired() true and can
      // report the real cause.
      expired_ = true;
      g_cancellable_cancel(cancellable_);
    }
  }
  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  bool expired_ = false;
  // Declared last so that the mutex, the condition variable and both flags are initialised before
  // the thread starts using them.
  std::thread thread_;
};

}  // namespace

bool is_https(const std::string& url) { return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0; }

std::expected<HttpReply, std::string> fetch(const std::string& url, const FetchOptions& options,
                                            std::uint64_t max_bytes) {
  auto session = make_session(options);
  if (!session) return std::unexpected(session.error());
  // No cancellable is passed, so only the session's stall time-out applies here, not
  // `download_total_secs`.
  auto opened = open_following(session->get(), url, nullptr);
  if (!opened) return std::unexpected(opened.error());
  HttpReply reply{soup_message_get_status(opened->message.get()), {}};
  std::vector<char> buffer(1 << 16);
  for (;;) {
    GError* error = nullptr;
    gssize got = g_input_stream_read(opened->stream.get(), buffer.data(), buffer.size(), nullptr, &error);
    if (got < 0) return std::unexpected(network_error(opened->url, error));
    if (got == 0) break;
    reply.body.append(buffer.data(), static_cast<std::size_t>(got));
    // The body can overshoot by up to one buffer before this test, and is then cut to exactly
    // `max_bytes`. A body of exactly `max_bytes` is not marked too large.
    if (reply.body.size() > max_bytes) {
      reply.body.resize(max_bytes);
      reply.too_large = true;
      break;
    }
  }
  g_input_stream_close(opened->stream.get(), nullptr, nullptr);
  return reply;
}

std::expected<void, std::string> download_to(const std::string& url, int fd, const FetchOptions& options) {
  auto session = make_session(options);
  if (!session) return std::unexpected(session.error());
  Owned<GCancellable> cancellable(g_cancellable_new());
  // Declared after `cancellable`, so it is destroyed first and its thread is joined before the
  // object it cancels is released. Starting it before the request makes connecting and redirects
  // count towards the limit.
  Deadline deadline(cancellable.get(), options.download_total_secs);
  auto too_slow = [&] {
    return "the download of " + url + " took longer than " + std::to_string(options.download_total_secs) + " seconds";
  };
  auto opened = open_following(session->get(), url, cancellable.get());
  // A cancelled request comes back as an ordinary send error; expired() tells the deadline apart
  // from a network failure.
  if (!opened) return std::unexpected(deadline.expired() ? too_slow() : opened.error());
  unsigned status = soup_message_get_status(opened->message.get());
  // Tested before anything is written, so the body of an error page never reaches `fd`.
  if (status < 200 || status > 299)
    return std::unexpected("the download of " + url + " failed with HTTP status " + std::to_string(status));
  std::vector<char> buffer(1 << 16);
  std::uint64_t total = 0;
  while (true) {
    GError* error = nullptr;
    gssize got = g_input_stream_read(opened->stream.get(), buffer.data(), buffer.size(), cancellable.get(), &error);
    if (got < 0) {
      if (deadline.expired()) {
        // This path does not go through take_error, so the GError must be freed here.
        if (error) g_error_free(error);
        return std::unexpected(too_slow());
      }
      return std::unexpected(network_error(opened->url, error));
    }
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
    // Counted before writing, so `fd` never receives more than the limit. Earlier pieces may
    // already be there when an error is returned, and the caller has to discard them.
    if (total > options.max_download_bytes)
      return std::unexpected("the download of " + url + " is larger than " + std::to_string(options.max_download_bytes) +
                             " bytes");
    // write() may accept only part of the data: of 65536 bytes it might take 40000, and the next
    // round sends the other 25536 from offset 40000. An interrupted call is repeated without
    // moving `done`.
    for (gssize done = 0; done < got;) {
      ssize_t wrote = ::write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return std::unexpected("cannot write the update: " + text::os_error(errno));
      }
      done += wrote;
    }
  }
  g_input_stream_close(opened->stream.get(), nullptr, nullptr);
  return {};
}

}  // namespace shell::updater
