/*
 * Makes what a test of signed downloads needs: certificates from openssl, keys and signatures from
 * minisign, and a local server speaking both HTTPS and plain HTTP. The server runs on its own
 * thread, and its constructor waits until that thread has reported its ports or a failure. Tests
 * fill a table of replies through serve, and handle_request answers from it; a lock guards the
 * table because the two sides run on different threads.
 */
#include "support/release_kit.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <sodium.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "support/git_sandbox.h"

namespace testing_support {
namespace {

// Throws instead of recording a test failure, so a kit that could not be built stops its user at
// once.
void must_run(const std::vector<std::string>& argv, const fs::path& cwd = {}) {
  CommandOutput out = run_program(argv, cwd);
  if (out.status != 0) throw std::runtime_error(argv[0] + " failed: " + out.err + out.out);
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "vostrel-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_all(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string base64(const std::string& bytes) {
  // The length libsodium gives includes a terminating NUL: for 3 bytes it is 5, and 4 characters
  // remain after the cut below.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// The order matters: the authority's key and certificate come first, then the server's key and
// request, which the authority signs last. "-nodes" leaves the keys without a passphrase, so
// openssl does not stop to ask for one.
TlsFiles make_test_tls(const fs::path& dir) {
  TlsFiles files{dir / "ca.pem", dir / "server.pem", dir / "server.key"};
  write_all(dir / "server.ext", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
  must_run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", (dir / "ca.key").string(), "-out", files.ca_cert.string(), "-days", "2", "-subj",
            "/CN=vostrel test authority"});
  must_run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
            files.server_key.string(), "-out", (dir / "server.csr").string(), "-subj", "/CN=127.0.0.1"});
  must_run({"openssl", "x509", "-req", "-in", (dir / "server.csr").string(), "-CA", files.ca_cert.string(),
            "-CAkey", (dir / "ca.key").string(), "-CAcreateserial", "-out", files.server_cert.string(), "-days", "2",
            "-extfile", (dir / "server.ext").string()});
  return files;
}

// "-W" makes a key without a password, so signing runs unattended. The base64 text covers the
// whole public key file, its comment line included.
SigningKey make_signing_key(const fs::path& dir, const std::string& name) {
  SigningKey key{dir / (name + ".pub"), dir / (name + ".key"), ""};
  must_run({"minisign", "-G", "-W", "-p", key.public_file.string(), "-s", key.secret_file.string()});
  key.public_b64 = base64(read_all(key.public_file));
  return key;
}

// The signature is written beside the file with ".minisig" added, and the whole signature file is
// returned as base64.
std::string sign_file(const SigningKey& key, const fs::path& file, const std::string& trusted_comment, bool legacy) {
  fs::path sig = file.string() + ".minisig";
  std::vector<std::string> argv{"minisign", "-S", "-s", key.secret_file.string(), "-m", file.string(),
                                "-x", sig.string(), "-t", trusted_comment};
  if (legacy) argv.push_back("-l");
  must_run(argv);
  return base64(read_all(sig));
}

// ---- server -------------------------------------------------------------------

struct HttpsServer::State {
  std::mutex lock;
  std::condition_variable ready_signal;
  bool ready = false;
  std::string failure;
  std::map<std::string, Served> replies;
  unsigned port = 0;
  unsigned plain_port = 0;
  std::size_t plain_requests = 0;
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  std::thread thread;
};

namespace {

void handle_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
  auto* state = static_cast<HttpsServer::State*>(data);
  std::lock_guard guard(state->lock);
  if (g_strcmp0(g_uri_get_scheme(soup_server_message_get_uri(message)), "http") == 0) ++state->plain_requests;
  auto found = state->replies.find(path);
  // Copied while the lock is held; a path without an entry gets 404.
  Served reply = found == state->replies.end() ? Served{404, "not found"} : found->second;
  soup_server_message_set_status(message, reply.status, nullptr);
  if (!reply.location.empty())
    soup_message_headers_replace(soup_server_message_get_response_headers(message), "Location", reply.location.c_str());
  // The body is a local copy that ends with this function, so libsoup has to take its own.
  soup_server_message_set_response(message, "application/octet-stream", SOUP_MEMORY_COPY, reply.body.data(),
                                   reply.body.size());
}

void serve_thread(HttpsServer::State* state, TlsFiles tls) {
  // libsoup attaches its sources to the thread's default context, so this must come before the
  // server is created.
  g_main_context_push_thread_default(state->context);
  GError* error = nullptr;
  GTlsCertificate* cert =
      g_tls_certificate_new_from_files(tls.server_cert.c_str(), tls.server_key.c_str(), &error);
  SoupServer* server = nullptr;
  if (cert) {
    server = soup_server_new("tls-certificate", cert, nullptr);
    g_object_unref(cert);
    soup_server_add_handler(server, nullptr, handle_request, state, nullptr);
    GInetAddress* loopback = g_inet_address_new_from_string("127.0.0.1");
    // Port 0 lets the system choose, and each of the two listen calls below gets a port of its
    // own, told apart by scheme afterwards.
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    g_object_unref(loopback);
    if (soup_server_listen(server, address, SOUP_SERVER_LISTEN_HTTPS, &error) &&
        soup_server_listen(server, address, static_cast<SoupServerListenOptions>(0), &error)) {
      GSList* uris = soup_server_get_uris(server);
      for (GSList* u = uris; u; u = u->next) {
        auto* uri = static_cast<GUri*>(u->data);
        (g_strcmp0(g_uri_get_scheme(uri), "https") == 0 ? state->port : state->plain_port) =
            static_cast<unsigned>(g_uri_get_port(uri));
      }
      g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    g_object_unref(address);
  }
  {
    // Set on failure too, otherwise the constructor would wait forever.
    std::lock_guard guard(state->lock);
    if (error) state->failure = error->message;
    state->ready = true;
  }
  if (error) g_error_free(error);
  state->ready_signal.notify_all();
  // The port stays 0 when either listen call failed; then the loop is skipped and the thread goes
  // straight to its cleanup.
  if (state->port) g_main_loop_run(state->loop);
  if (server) {
    soup_server_disconnect(server);
    g_object_unref(server);
  }
  g_main_context_pop_thread_default(state->context);
}

}  // namespace

HttpsServer::HttpsServer(const TlsFiles& tls) : state_(std::make_unique<State>()) {
  state_->context = g_main_context_new();
  state_->loop = g_main_loop_new(state_->context, FALSE);
  // The thread gets a bare pointer to the state, which stays valid because the destructor joins
  // the thread before the state is freed.
  state_->thread = std::thread(serve_thread, state_.get(), tls);
  std::unique_lock guard(state_->lock);
  // The condition is checked again on each wake-up, so a signal sent before the wait began is not
  // missed.
  state_->ready_signal.wait(guard, [&] { return state_->ready; });
  if (!state_->failure.empty()) ADD_FAILURE() << "test HTTPS server: " << state_->failure;
}

HttpsServer::~HttpsServer() {
  GMainLoop* loop = state_->loop;
  g_main_context_invoke(state_->context, [](gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); return G_SOURCE_REMOVE; }, loop);
  // The thread uses the loop and context until it ends, so they are released only after the join.
  state_->thread.join();
  g_main_loop_unref(state_->loop);
  g_main_context_unref(state_->context);
}

void HttpsServer::serve(const std::string& path, Served reply) {
  std::lock_guard guard(state_->lock);
  state_->replies[path] = std::move(reply);
}

std::string HttpsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(state_->port) + path;
}

std::size_t HttpsServer::plain_requests() const {
  std::lock_guard guard(state_->lock);
  return state_->plain_requests;
}

std::string HttpsServer::plain_url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(state_->plain_port) + path;
}

}  // namespace testing_support
