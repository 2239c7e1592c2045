/*
 * Lets the page open the native file chooser, hand URLs and paths to the desktop's default
 * handler, and restart the program. Each factory returns a Plugin whose handler gives false for a
 * command it does not know and true once it has taken one, even if the call was rejected. Bad
 * arguments travel as exceptions to with_args, while scope refusals and launch failures come back
 * as std::expected errors. The opener answers before its handler returns; the dialog answers
 * later, from a GTK signal, through a responder kept on the heap.
 */
#include "shell/plugins.h"

#include <gtk/gtk.h>

#include "ipc/answer.h"
#include "ipc/args.h"
#include "shell/gate.h"
#include "shell/opener_script.h"
#include "shell/updater/updater.h"

namespace shell {
namespace {

// Reads the arguments with `read`, answering a bad one as the call's rejection.
template <typename Read>
bool with_args(Invocation& call, Read read) {
  try {
    read();
  } catch (const ipc::InvalidArgument& e) {
    call.reject(e.what());
  }
  // True even after a rejection: false would make the router go on looking and reject the same
  // call again as not found.
  return true;
}

// Finds the parent for the chooser: the first visible toplevel that is not itself transient for
// another window, or null when there is none.
GtkWindow* main_window() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* w = windows; w; w = w->next)
    if (gtk_widget_get_visible(GTK_WIDGET(w->data)) && gtk_window_get_transient_for(GTK_WINDOW(w->data)) == nullptr) {
      found = GTK_WINDOW(w->data);
      break;
    }
  // Frees the list nodes only; the windows in it belong to GTK.
  g_list_free(windows);
  return found;
}

// ---- dialog -----------------------------------------------------------------

struct OpenOptions {
  std::string title;
  bool directory = false;
  bool multiple = false;
};

OpenOptions read_open_options(const nlohmann::json& args) {
  OpenOptions options;
  const nlohmann::json* given = ipc::find_arg(args, "options");
  if (!given || given->is_null()) return options;
  if (!given->is_object()) ipc::reject_argument("plugin:dialog|open", "options", "expected an object");
  options.title = ipc::OptionalString{"title"}.read(*given, "plugin:dialog|open").value_or("");
  // A flag that is absent or null keeps its default of false and never reaches the Bool reader.
  if (given->contains("directory") && !(*given)["directory"].is_null())
    options.directory = ipc::Bool{"directory"}.read(*given, "plugin:dialog|open");
  if (given->contains("multiple") && !(*given)["multiple"].is_null())
    options.multiple = ipc::Bool{"multiple"}.read(*given, "plugin:dialog|open");
  return options;
}

// Carries what the response handler needs past the end of the call that opened the dialog.
struct PendingDialog {
  Responder respond;
  bool multiple;
};

void on_dialog_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes over the object allocated in open_file_chooser and frees it on return, so the handler
  // can serve one response per dialog.
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  // Stays null for cancel or any other response but accept, so the page sees a dismissed dialog as
  // a successful call with a null result, not as a rejection.
  nlohmann::ordered_json answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    nlohmann::ordered_json paths = nlohmann::ordered_json::array();
    for (GSList* f = files; f; f = f->next) paths.push_back(static_cast<const char*>(f->data));
    g_slist_free_full(files, g_free);
    // The shape follows the request, not the number picked: one file "/a" is answered as ["/a"]
    // when multiple was asked for, and as "/a" otherwise.
    if (pending->multiple)
      answer = paths;
    else if (!paths.empty())
      answer = paths.front();
  }
  pending->respond(Reply{true, ipc::dump(answer)});
  // Drops the reference gtk_file_chooser_native_new gave us. Showing the dialog does not hand that
  // reference over, so it has to last until this point.
  g_object_unref(dialog);
}

// The native chooser; answered from its response, so the call waits while
// the main loop goes on.
void open_file_chooser(const OpenOptions& options, Responder respond) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      options.title.c_str(), main_window(),
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), options.multiple);
  auto* pending = new PendingDialog{std::move(respond), options.multiple};
  g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// ---- opener -----------------------------------------------------------------

std::expected<void, std::string> launch_default(const std::string& uri) {
  GError* error = nullptr;
  // GLib allocates the error only on failure, so the success path has nothing to free.
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
  std::string text = "cannot open " + uri + ": " + (error ? error->message : "no application handles it");
  if (error) g_error_free(error);
  return std::unexpected(text);
}

// Opening with a named program would let the page choose what runs.
void refuse_named_program(const nlohmann::json& args, std::string_view command) {
  if (const nlohmann::json* with = ipc::find_arg(args, "with"); with && !with->is_null())
    ipc::reject_argument(command, "with", "only the desktop's default handler can be used");
}

// Reads the opener's target (`key` is "url" or "path") and judges it by the
// grant's and the module's scopes together: one allow entry must match and no
// deny entry may.
std::expected<std::string, std::string> opener_target(const Invocation& call, std::string_view key,
                                                      std::string_view command) {
  // A bad target or a named program leaves here as an exception for with_args; only a scope
  // refusal uses the returned error.
  std::string target = ipc::String{key}.read(call.args, command);
  refuse_named_program(call.args, command);
  // Works on a copy, so merging in the global lists leaves the call's own scopes as the gate set
  // them.
  config::ScopeLists scope = call.scopes.command;
  scope.allow.insert(scope.allow.end(), call.scopes.global.allow.begin(), call.scopes.global.allow.end());
  scope.deny.insert(scope.deny.end(), call.scopes.global.deny.begin(), call.scopes.global.deny.end());
  if (!scope_allows(scope, key, target)) return std::unexpected("Not allowed to open " + std::string(key) + " " + target);
  return target;
}

void open_url(Invocation& call) {
  auto url = opener_target(call, "url", "plugin:opener|open_url");
  if (!url) return call.reject(url.error());
  auto opened = launch_default(*url);
  // The success value is JSON text, so "null" resolves the page's call with null.
  call.settle(opened ? std::expected<std::string, std::string>("null") : std::unexpected(opened.error()));
}

void open_path(Invocation& call) {
  auto path = opener_target(call, "path", "plugin:opener|open_path");
  if (!path) return call.reject(path.error());
  // Comes after the scope check, so a path outside the scope gets the same refusal whether or not
  // it exists. A relative path is turned down because it would depend on the working directory,
  // and g_filename_to_uri needs an absolute one.
  if (!g_path_is_absolute(path->c_str()) || !g_file_test(path->c_str(), G_FILE_TEST_EXISTS))
    return call.reject("cannot open " + *path + ": no such file or folder");
  // Null when the name cannot be converted; that becomes an error below, and g_free accepts null.
  char* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
  auto opened = uri ? launch_default(uri) : std::unexpected("cannot open " + *path + ": not a valid file name");
  g_free(uri);
  call.settle(opened ? std::expected<std::string, std::string>("null") : std::unexpected(opened.error()));
}

}  // namespace

Plugin dialog_plugin() {
  return Plugin{"dialog",
                [](const std::string& command, Invocation& call) {
                  if (command != "open") return false;
                  // The options are read before any dialog is made, so a bad one leaves nothing to
                  // clean up. The responder is passed by value because the answer comes after this
                  // handler has returned.
                  return with_args(call, [&] { open_file_chooser(read_open_options(call.args), call.respond); });
                },
                "", nullptr};
}

Plugin opener_plugin() {
  return Plugin{"opener",
                [](const std::string& command, Invocation& call) {
                  if (command == "open_url") return with_args(call, [&] { open_url(call); });
                  if (command == "open_path") return with_args(call, [&] { open_path(call); });
                  return false;
                },
                kOpenerLinkScript, nullptr};
}

Plugin process_plugin() {
  // Captured before anything can replace the executable on disk.
  struct Started {
    std::filesystem::path executable;
    std::vector<std::string> args;
  };
  // Both lambdas share this one object: the AppContext callback fills it and the restart handler
  // reads it, so that callback must run before a restart is asked for.
  auto started = std::make_shared<Started>();
  return Plugin{"process",
                [started](const std::string& command, Invocation& call) {
                  if (command != "restart") return false;
                  call.reject(updater::exec_program(started->executable, started->args));
                  return true;
                },
                "",
                [started](const config::AppContext&) {
                  started->executable = updater::running_executable();
                  started->args = updater::running_arguments();
                }};
}

}  // namespace shell
