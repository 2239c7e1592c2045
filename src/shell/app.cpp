/*
 * Runs a GTK window around a WebKit view and connects the page to the program. The page's files
 * come through a custom URI scheme answered from the asset table; its calls arrive as JSON strings
 * in script messages, go to the router, and are answered on the main thread. One Application is
 * handed to the callbacks as a raw pointer, so it must outlive the loop. The order of building is
 * fixed: plugins, web context and scripts, loop, then view and window. Under automation the window
 * waits until the driver asks for a view.
 */
#include "shell/app.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "shell/app_handle.h"
#include "shell/bridge_script.h"
#include "shell/context_menu.h"
#include "shell/memory_release.h"
#include "shell/page_background.h"
#include "shell/page_recovery.h"
#include "shell/color_scheme.h"
#include "shell/router.h"
#include "shell/runtime.h"
#include "shell/updater/updater.h"
#include "shell/web_process/messages.h"

namespace shell {
namespace {

// Everything the running application owns; lives until the loop ends.
struct Application {
  Builder builder;
  config::AppContext context;
  RunOptions options;
  AppHandle handle;
  WebKitWebContext* web_context = nullptr;
  WebKitUserContentManager* content_manager = nullptr;
  // Null before the window opens and again once it is destroyed; callbacks test it before asking
  // for the view.
  GtkWidget* window = nullptr;
  GMainLoop* loop = nullptr;
};

// ---- asset scheme -----------------------------------------------------------

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<Application*>(data);
  AssetResponse response = serve_asset(app->context.assets, webkit_uri_scheme_request_get_uri(request), kAppOrigin);
  // The body moves to the heap because the stream may be read after this function returns; the
  // free function deletes the string when the last reference to the bytes goes.
  auto* body = new std::string(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  g_bytes_unref(bytes);
  webkit_uri_scheme_response_set_status(reply, static_cast<guint>(response.status), nullptr);
  webkit_uri_scheme_response_set_content_type(reply, response.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  // The reply takes ownership of the headers, so they are not freed below as the reply and the
  // stream are.
  webkit_uri_scheme_response_set_http_headers(reply, headers);
  webkit_uri_scheme_request_finish_with_response(request, reply);
  g_object_unref(reply);
  g_object_unref(stream);
}

// ---- invoke bridge ----------------------------------------------------------

struct PendingReply {
  // Both pointers stand for a reference taken in main_thread_responder and given back in
  // deliver_reply; copying the struct takes no new one.
  WebKitScriptMessageReply* reply;
  JSCContext* js;
  Reply answer;
};

// Owns the PendingReply it is given and sends its answer to the page as one string. The first
// character is the outcome: a successful answer with the body [1,2] goes out as 1[1,2], a failed
// one starts with 0.
gboolean deliver_reply(gpointer data) {
  std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
  std::string& body = pending->answer.body;
  body.insert(body.begin(), pending->answer.ok ? '1' : '0');
  GBytes* bytes = g_bytes_new_static(body.data(), body.size());  // copied by the call below
  JSCValue* value = jsc_value_new_string_from_bytes(pending->js, bytes);
  g_bytes_unref(bytes);
  webkit_script_message_reply_return_value(pending->reply, value);
  g_object_unref(value);
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(pending->js);
  release_memory_after_answer(body.size());
  return G_SOURCE_REMOVE;
}

// A responder that answers exactly once, on the main thread.
Responder main_thread_responder(WebKitScriptMessageReply* reply, JSCContext* js) {
  auto state = std::make_shared<PendingReply>(PendingReply{webkit_script_message_reply_ref(reply),
                                                           JSC_CONTEXT(g_object_ref(js)), {}});
  auto answered = std::make_shared<std::atomic<bool>>(false);
  return [state, answered](Reply answer) {
    // The exchange lets the first caller through and drops each later one, whichever threads they
    // come from, so the references are released just once.
    if (answered->exchange(true)) return;
    auto* pending = new PendingReply{state->reply, state->js, std::move(answer)};
    // While the loop runs, a call from the main thread delivers at once; one from another thread
    // is queued for the loop.
    g_main_context_invoke(nullptr, deliver_reply, pending);
  };
}

// Cuts the view's address down to the origin used for routing. Addresses under kAppOrigin give
// kAppOrigin, others end before the first slash after "://", and one without "://" keeps just its
// scheme, so about:blank gives about. No address gives an empty string.
std::string page_origin(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  std::string_view u = uri ? uri : "";
  if (u.starts_with(std::string(kAppOrigin) + "/") || u == kAppOrigin) return kAppOrigin;
  auto scheme_end = u.find("://");
  if (scheme_end == std::string_view::npos) return std::string(u.substr(0, u.find(':')));
  auto host_end = u.find('/', scheme_end + 3);
  return std::string(u.substr(0, host_end));
}

// Turns a script message into an Invocation for the router. The message must be a string holding a
// JSON object with a string "cmd"; a missing "args" becomes an empty object. TRUE tells WebKit
// that the reply is taken care of, even if the answer comes later through the responder.
gboolean on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* app = static_cast<Application*>(data);
  JSCContext* js = jsc_value_get_context(message);
  Responder respond = main_thread_responder(reply, js);

  Invocation call;
  call.app = &app->handle;
  call.respond = respond;
  WebKitWebView* view = app->window ? WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(app->window))) : nullptr;
  // The origin is read from the view, so the message has no say in it. Without a window it is
  // empty.
  call.origin = view ? page_origin(view) : "";
  char* raw = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
  // The false turns parse exceptions off: broken JSON, or a message that is not a string, yields a
  // value that is not an object and fails the check below.
  nlohmann::json parsed = nlohmann::json::parse(raw ? raw : "", nullptr, false);
  g_free(raw);
  if (!parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_string()) {
    call.reject("invalid invoke message");
    return TRUE;
  }
  call.command = parsed["cmd"].get<std::string>();
  call.args = parsed.contains("args") ? std::move(parsed["args"]) : nlohmann::json::object();
  route_invocation(app->context.access, app->builder.plugins, app->builder.invoke_handler, call);
  return TRUE;
}

// ---- window and web view ----------------------------------------------------

std::string start_url(const config::WindowConfig&) {
  // "index.html" is served from the bare root of the application's scheme.
  return std::string(kAppOrigin) + "/";
}

// FALSE leaves the decision to WebKit's default, TRUE says it was made here. Responses and
// new-window requests are not examined and take the default.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  std::string_view u = uri ? uri : "";
  // Only the program's own pages are shown; nothing navigates the window elsewhere.
  if (u.starts_with(std::string(kAppScheme) + "://") || u == "about:blank") return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

WebKitWebView* create_web_view(Application* app, bool for_automation) {
  // These properties can only be set while the view is constructed, hence g_object_new and no
  // setters afterwards.
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app->web_context,
                                            "user-content-manager", app->content_manager,
                                            "is-controlled-by-automation", for_automation ? TRUE : FALSE, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_zoom_text_only(settings, FALSE);
  // Drawn on the CPU: the page's pictures are cheap to paint, and without a GL
  // context (software GL on machines without a GPU) the view starts about
  // twice as fast, holds less memory and leaves the driver's crashes behind.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  follow_page_background(WEBKIT_WEB_VIEW(view));
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), app);
  recover_page_on_termination(WEBKIT_WEB_VIEW(view), start_url(config::main_window(app->context)));
  set_memory_release_view(WEBKIT_WEB_VIEW(view));
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  return WEBKIT_WEB_VIEW(view);
}

// Needs app->loop, which the destroy handler quits. It sets app->window before the page loads,
// because calls from the page look up the view through it.
void open_main_window(Application* app, WebKitWebView* view) {
  const config::WindowConfig& cfg = config::main_window(app->context);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  app->window = window;
  gtk_window_set_title(GTK_WINDOW(window), cfg.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), cfg.width, cfg.height);
  if (cfg.min_width || cfg.min_height) {
    GdkGeometry hints{};
    hints.min_width = cfg.min_width.value_or(0);
    hints.min_height = cfg.min_height.value_or(0);
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_resizable(GTK_WINDOW(window), cfg.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), cfg.decorations);
  gtk_window_set_position(GTK_WINDOW(window), cfg.center ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  const config::Icon& icon = app->context.default_window_icon;
  // The pixbuf wraps the icon's bytes without copying them, so the context must stay in place
  // while the icon is in use. Four bytes per pixel make the row length: 32 pixels give 128 bytes.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                               icon.height, icon.width * 4, nullptr, nullptr);
  gtk_window_set_icon(GTK_WINDOW(window), pixbuf);
  g_object_unref(pixbuf);

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* app = static_cast<Application*>(data);
                     app->window = nullptr;
                     g_main_loop_quit(app->loop);
                   }),
                   app);
  webkit_web_view_load_uri(view, start_url(cfg).c_str());
  gtk_widget_show_all(window);
  if (cfg.focus) gtk_window_present(GTK_WINDOW(window));
}

// The driver's first request creates the view and the window; while that window is open, further
// requests get the same view instead of a second window.
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
  auto* app = static_cast<Application*>(data);
  if (app->window) return WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(app->window)));
  WebKitWebView* view = create_web_view(app, true);
  open_main_window(app, view);
  return view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* app = static_cast<Application*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->context.package.name.c_str());
  const auto& v = app->context.package.version;
  webkit_application_info_set_version(info, v.major, v.minor, v.patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // Connected per session: run opens no window under automation, so this handler is what gives the
  // driver a view.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), app);
}

// The web process extension is built beside the executable, and only there
// is it looked for. Without it the page keeps what it dropped a while longer.
std::optional<std::filesystem::path> web_process_extension_dir() {
  const std::filesystem::path executable = updater::running_executable();
  if (executable.empty()) return std::nullopt;
  auto dir = executable.parent_path() / kWebProcessFolder;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
  return dir;
}

// Creates the web context and content manager that create_web_view needs, so it must run first.
// The plugin list has to be complete by then, as the page scripts are collected here. Fails when
// the data or cache folder is unknown or the message handler cannot be registered.
std::expected<void, std::string> build_web_context(Application* app) {
  auto data_dir = app_data_dir(app->handle);
  auto cache_dir = app_cache_dir(app->handle);
  if (!data_dir || !cache_dir) return std::unexpected(std::string("cannot determine the data folder: unknown path"));
  // A persistent data manager keeps the page's local storage across runs.
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", (*data_dir / "webview").c_str(), "base-cache-directory", cache_dir->c_str(), nullptr);
  const auto extension_dir = web_process_extension_dir();
  const PageMemoryRelease release = page_memory_release(g_getenv(kPageMemoryReleaseVariable), extension_dir);
  use_page_memory_release(release);
  std::fprintf(stderr, "%s\n", page_memory_release_line(release));
  if (release == PageMemoryRelease::pressure_settings) {
    // Memory pressure settings can only be given while the context is constructed, so this case
    // uses g_object_new. The context keeps its own copy, and ours is freed right after.
    WebKitMemoryPressureSettings* pressure = page_memory_pressure_settings();
    app->web_context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                       "memory-pressure-settings", pressure, nullptr));
    webkit_memory_pressure_settings_free(pressure);
  } else {
    app->web_context = webkit_web_context_new_with_website_data_manager(data);
    if (extension_dir) webkit_web_context_set_web_extensions_directory(app->web_context, extension_dir->c_str());
  }
  g_object_unref(data);
  webkit_web_context_set_cache_model(app->web_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(app->web_context, kAppScheme, serve_request, app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(app->web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
  if (app->options.automation) {
    webkit_web_context_set_automation_allowed(app->web_context, TRUE);
    g_signal_connect(app->web_context, "automation-started", G_CALLBACK(on_automation_started), app);
  }

  app->content_manager = webkit_user_content_manager_new();
  auto add_script = [&](const std::string& source) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(app->content_manager, script);
    webkit_user_script_unref(script);
  };
  // Scripts run in the order they are added: the bridge first, so that it is in place for the
  // plugin scripts, which follow in registration order.
  add_script(kBridgeScript);
  for (const auto& plugin : app->builder.plugins)
    if (!plugin.page_script.empty()) add_script(plugin.page_script);
  // Connected before the handler is registered, so that no message arrives without a listener. The
  // part after "::" must match the registered name.
  g_signal_connect(app->content_manager, "script-message-with-reply-received::vostrel",
                   G_CALLBACK(on_script_message), app);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(app->content_manager, "vostrel",
                                                                               nullptr))
    return std::unexpected(std::string("cannot register the invoke bridge"));
  return {};
}

}  // namespace

Builder default_builder() { return Builder{}; }

void register_plugin(Builder& builder, Plugin plugin) { builder.plugins.push_back(std::move(plugin)); }

void set_invoke_handler(Builder& builder, InvokeHandler handler) { builder.invoke_handler = std::move(handler); }

// Compacts argv in place: the program, --automation and --x with argc 3 become the program and --x
// with argc 2. The write position never passes the read position, so no unread argument is
// overwritten.
RunOptions take_shell_options(int& argc, char** argv) {
  RunOptions options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0)
      options.automation = true;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return options;
}

// Answers an error before the loop starts when there is no display or the web context cannot be
// built; otherwise it blocks until the window's destroy handler quits the loop.
std::expected<void, std::string> run(Builder builder, config::AppContext context, RunOptions options) {
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(std::string("failed to initialise GTK: no display"));
  auto app = std::make_unique<Application>();
  // Copied before the context is moved away below; build_web_context derives the data and cache
  // folders from it.
  app->handle.identifier = context.config.identifier;
  app->builder = std::move(builder);
  app->context = std::move(context);
  app->options = options;
  g_set_prgname(app->context.config.product_name.c_str());
  g_set_application_name(config::main_window(app->context).title.c_str());
  // Added before the setup loop and build_web_context, so that the core plugins get their setup
  // call and their page scripts too.
  add_core_plugins(app->builder.plugins, app->context);
  for (const auto& plugin : app->builder.plugins)
    if (plugin.setup) plugin.setup(app->context);
  if (auto built = build_web_context(app.get()); !built) return built;
  // Once WebKit's own types are set up (see follow_desktop_color_scheme).
  follow_desktop_color_scheme();

  app->loop = g_main_loop_new(nullptr, FALSE);
  if (!options.automation) open_main_window(app.get(), create_web_view(app.get(), false));
  g_main_loop_run(app->loop);
  // The window is gone: no git may outlive the program, and the workers'
  // clean-up (a cancelled clone's folder) happens before it exits.
  shutdown_runtime();
  g_main_loop_unref(app->loop);
  return {};
}

}  // namespace shell
