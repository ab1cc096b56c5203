// The start order of the desktop application, its failure exits and its teardown.
#include "shell/app_run.h"

#include "client/cli/product_client.h"
#include "client/core/storage/data_directory.h"
#include "client/web/client_thread.h"
#include "shell/app_context.h"
#include "shell/app_scheme.h"
#include "shell/automation.h"
#include "shell/command_bridge.h"
#include "shell/error_window.h"
#include "shell/gobject_ptr.h"
#include "shell/main_window.h"
#include "shell/pam_device_authenticator.h"
#include "shell/password_dialog.h"
#include "shell/present_requests.h"
#include "shell/startup_problem.h"
#include "shell/startup_thread.h"
#include "shell/startup_timing.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <webkit2/webkit2.h>

namespace quorrel::shell {

namespace {

constexpr std::size_t contextStackBytes = 8 * 1024 * 1024;

class RunError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Where the web view keeps its own data and cache: below the data directory when one was
// given, otherwise in the user's data and cache places.
WebKitWebsiteDataManager* websiteDataManager(const WindowLaunch& launch) {
  const std::filesystem::path data =
      launch.dataDirectory ? *launch.dataDirectory / "web-view"
                           : std::filesystem::path(g_get_user_data_dir()) / "quorrel" / "web-view";
  const std::filesystem::path cache =
      launch.dataDirectory ? *launch.dataDirectory / "web-view-cache"
                           : std::filesystem::path(g_get_user_cache_dir()) / "quorrel";
  return webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                         "base-cache-directory", cache.c_str(), nullptr);
}

// Without a GPU (no DRM render node, as under Xvfb or in a plain virtual machine) WebKit's
// DMABuf renderer only adds software GL to the window's process, which costs a few hundred
// milliseconds of start-up; shared-memory rendering is then the cheaper path. With a GPU, and
// when the person chose otherwise in the environment, WebKit's own choice stands.
void preferSharedMemoryWithoutGpu() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored))
    if (entry.path().filename().string().starts_with("renderD")) return;
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

// The client over the household of the data directory, or what kept it from opening.
struct OpenedClient {
  std::unique_ptr<web::AppClient> client;
  std::optional<StartupProblem> problem;
};

OpenedClient openClient(const WindowLaunch& launch, const AppContext& context) {
  std::filesystem::path directory;
  try {
    directory = launch.dataDirectory ? *launch.dataDirectory : storage::defaultDataDirectory();
    return {cli::makeProductClient(directory, context.assets,
                                   {std::string(context.configuration.productName),
                                    std::string(context.configuration.version)}),
            std::nullopt};
  } catch (const std::exception&) {
    return {nullptr, startupProblem(std::current_exception(), directory)};
  }
}

void initialiseGtk() {
  preferSharedMemoryWithoutGpu();
  if (!gtk_init_check(nullptr, nullptr))
    throw RunError("cannot open a display (DISPLAY and WAYLAND_DISPLAY name none that answers)");
}

// The line on standard error, then, where there is a display, the error window until the
// person closes it.
int showStartupProblem(const StartupProblem& problem, const AppContext& context,
                       PresentRequests& requests) {
  const StartupProblemText text = describeStartupProblem(problem);
  reportRunFailure(text.message);
  preferSharedMemoryWithoutGpu();
  if (gtk_init_check(nullptr, nullptr)) {
    g_set_prgname(std::string(context.configuration.identifier).c_str());
    runErrorWindow(text, requests);
  }
  return startupFailureStatus;
}

int runWindow(const WindowLaunch& launch, const AppContext& context,
              std::unique_ptr<web::AppClient> appClient, PresentRequests& requests) {
  const AppConfiguration& configuration = context.configuration;
  initialiseGtk();
  g_set_prgname(std::string(configuration.identifier).c_str());
  g_set_application_name(std::string(configuration.productName).c_str());

  // Declared in the order they are needed, so they go in the reverse one: whatever refers to
  // another object is gone before it.
  GObjectPtr<WebKitWebContext> web;
  {
    GObjectPtr<WebKitWebsiteDataManager> data(websiteDataManager(launch));
    web.reset(webkit_web_context_new_with_website_data_manager(data.get()));
  }
  // The client on its own thread, over the household of the data directory.
  web::ClientThread client(std::move(appClient));
  AppSchemeServer server(context.assets, client, context.contentSecurityPolicy);
  registerAppScheme(web.get(), server);

  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  const MainWindow main = createMainWindow(configuration.window, web.get(), content.get(),
                                           launch.automation, launch.developerTools);
  if (launch.automation == Automation::Allowed)
    allowAutomation(web.get(), configuration, main.view);

  // Set-up: the services the native commands run on, with the secure store's service name.
  MissingSecureStore secureStore;
  MissingPrivacyCover cover;
  PamDeviceAuthenticator deviceAuth(
      installedPamService(),
      std::make_shared<PasswordDialog>(main.window, std::string(configuration.productName)));
  NativeServices services{context.keyring, secureStore, cover, deviceAuth};
  CommandBridge bridge(content.get(), main.view, services);
  requests.setWindow(main.window);

  reportFirstPageLoad(main.view);
  webkit_web_view_load_uri(main.view, (std::string(appOrigin) + "/").c_str());
  gtk_widget_show_all(GTK_WIDGET(main.window));
  gtk_window_present(main.window);
  gtk_main();
  // The window is gone. A later start now waits for this one to end rather than for an answer;
  // no reply is awaited, and the server the replies go through goes before the client.
  requests.stop();
  client.stop();
  return 0;
}

} // namespace

int run(const WindowStart& start) {
  std::optional<AppContext> context;
  std::string contextFailure;
  const ThreadStart started = runOnOwnThread("quorrel-context", contextStackBytes, [&] {
    try {
      context.emplace(buildAppContext(start.assets));
    } catch (const std::exception& error) {
      contextFailure = error.what();
    }
  });
  if (started == ThreadStart::NotStarted) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    return startupFailureStatus;
  }
  if (!context) {
    std::fprintf(stderr, "quorrel: the application's configuration cannot be built: %s\n",
                 contextFailure.c_str());
    return startupFailureStatus;
  }
  PresentRequests requests(start.instance);
  try {
    // The household first: when it cannot be opened, the person sees why instead of a window
    // of pages that cannot load.
    OpenedClient opened = openClient(start.launch, *context);
    if (opened.problem) return showStartupProblem(*opened.problem, *context, requests);
    return runWindow(start.launch, *context, std::move(opened.client), requests);
  } catch (const std::exception& error) {
    reportRunFailure(error.what());
    return startupFailureStatus;
  }
}

} // namespace quorrel::shell
