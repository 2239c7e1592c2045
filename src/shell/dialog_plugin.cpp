// The native file and folder chooser: "plugin:dialog|open".

#include <gtk/gtk.h>

#include <memory>

#include "ipc/answer.h"
#include "shell/dialog_options.h"
#include "shell/plugin_args.h"
#include "shell/plugins.h"

namespace shell {
namespace {

// Picks the first visible toplevel that is transient for no other window; with none, the result is
// null and the chooser opens without a parent.
GtkWindow* main_window() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* w = windows; w; w = w->next)
    if (gtk_widget_get_visible(GTK_WIDGET(w->data)) && gtk_window_get_transient_for(GTK_WINDOW(w->data)) == nullptr) {
      found = GTK_WINDOW(w->data);
      break;
    }
  // Frees the list alone; the windows in it still belong to GTK.
  g_list_free(windows);
  return found;
}

// Carries the call's state from open_file_chooser to the response signal, which frees it.
struct PendingDialog {
  Responder respond;
  bool multiple;
};

void on_dialog_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  // Stays null for every response but accept, so a cancelled chooser answers successfully with
  // JSON null.
  nlohmann::ordered_json answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    nlohmann::ordered_json paths = nlohmann::ordered_json::array();
    for (GSList* f = files; f; f = f->next) paths.push_back(static_cast<const char*>(f->data));
    g_slist_free_full(files, g_free);
    // With `multiple`, a single choice still answers as an array, ["/a"]; without it the answer is
    // the bare string "/a".
    if (pending->multiple)
      answer = paths;
    else if (!paths.empty())
      answer = paths.front();
  }
  pending->respond(Reply{true, ipc::dump(answer)});
  // Drops the reference gtk_file_chooser_native_new gave out; no other code here releases the
  // dialog.
  g_object_unref(dialog);
}

// The native chooser; answered from its response, so the call waits while
// the main loop goes on.
void open_file_chooser(const OpenOptions& options, Responder respond) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      options.title.c_str(), main_window(),
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
      options.accept_label.empty() ? nullptr : options.accept_label.c_str(), nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), options.multiple);
  auto* pending = new PendingDialog{std::move(respond), options.multiple};
  g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

Plugin dialog_plugin() {
  return Plugin{"dialog",
                [](const std::string& command, Invocation& call) {
                  if (command != "open") return false;
                  // The options are read before the chooser is created, so a bad one opens no
                  // dialog. The responder is copied because the answer comes after this handler
                  // has returned.
                  return run_with_args(call, [&] { open_file_chooser(read_open_options(call.args), call.respond); });
                },
                "", nullptr};
}

}  // namespace shell
