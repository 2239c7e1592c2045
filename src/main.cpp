// Process entry: prepare the process, register the shell's plugins and the
// command table, build the application context on its own thread, then run
// the window's event loop until the window is closed.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "command_table.h"
#include "config/app_context.h"
#include "git/availability.h"
#include "git/log/background.h"
#include "shell/allocator.h"
#include "shell/app.h"
#include "shell/assets.h"
#include "shell/plugins.h"
#include "shell/renderer_environment.h"
#include "shell/runtime.h"
#include "text.h"

namespace {

constexpr int kFailureStatus = 101;
constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

// Closed standard streams are reopened on /dev/null, so that nothing we open
// later takes their numbers; a reader that goes away makes writes fail
// instead of ending the program.
void prepare_process() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
      }
    }
  }
  signal(SIGPIPE, SIG_IGN);
}

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "vostrel: %s\n", message.c_str());
  std::exit(kFailureStatus);
}

struct ContextJob {
  shell::AssetTable assets;
  std::optional<config::AppContext> context;
  std::string failure;
};

void* build_context_thread(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  pthread_setname_np(pthread_self(), "gen-context");
  try {
    job->context = config::build_context(job->assets);
  } catch (const std::exception& e) {
    job->failure = e.what();
    std::fprintf(stderr, "vostrel: building the application context failed: %s\n", e.what());
  }
  return nullptr;
}

config::AppContext build_context_on_own_thread(shell::AssetTable assets) {
  ContextJob job{assets, std::nullopt, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStackSize);
  pthread_t thread;
  int error = pthread_create(&thread, &attr, build_context_thread, &job);
  pthread_attr_destroy(&attr);
  if (error != 0) fatal("unable to create thread with 8MiB stack: " + text::os_error(error));
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::fprintf(stderr, "vostrel: failed to create the generated application context\n");
    std::exit(kFailureStatus);
  }
  return std::move(*job.context);
}

}  // namespace

int main(int argc, char** argv) {
  prepare_process();
  shell::keep_large_buffers_in_heap();
  // Both before any other thread exists: the first sets the environment,
  // the second starts one.
  shell::tune_renderer_environment();
  git::start_early_git_check();
  shell::prepare_assets_ahead(shell::embedded_asset_table());
  shell::RunOptions options = shell::take_shell_options(argc, argv);

  shell::Builder builder = shell::default_builder();
  shell::register_plugin(builder, shell::dialog_plugin());
  shell::register_plugin(builder, shell::opener_plugin());
  shell::register_plugin(builder, shell::updater_plugin());
  shell::register_plugin(builder, shell::process_plugin());
  shell::register_plugin(builder, shell::memory_plugin());
  shell::set_invoke_handler(builder, dispatch_ipc_command);
  git::log::set_background_runner(
      [](std::function<void()> work) { return shell::spawn_task(std::move(work), shell::Lane::background).has_value(); });

  config::AppContext context = build_context_on_own_thread(shell::embedded_asset_table());

  if (auto ran = shell::run(std::move(builder), std::move(context), options); !ran)
    fatal("error while running Vostrel: " + ran.error());
  return 0;
}
