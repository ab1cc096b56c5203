// The start order of the desktop application and its failure exits.
#include "shell/app_run.h"

#include "client/cli/product_client.h"
#include "client/core/storage/data_directory.h"
#include "client/web/client_thread.h"
#include "shell/app_context.h"
#include "shell/app_scheme.h"
#include "shell/automation.h"
#include "shell/command_bridge.h"
#include "shell/main_window.h"
#include "shell/pam_device_authenticator.h"
#include "shell/password_dialog.h"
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

int runWindow(const WindowLaunch& launch, const AppContext& context) {
  const AppConfiguration& configuration = context.configuration;
  preferSharedMemoryWithoutGpu();
  if (!gtk_init_check(nullptr, nullptr))
    throw RunError("cannot open a display (DISPLAY and WAYLAND_DISPLAY name none that answers)");
  g_set_prgname(std::string(configuration.identifier).c_str());
  g_set_application_name(std::string(configuration.productName).c_str());

  WebKitWebsiteDataManager* data = websiteDataManager(launch);
  WebKitWebContext* web = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // The client on its own thread, over the household of the data directory.
  web::ClientThread client(cli::makeProductClient(
      launch.dataDirectory ? *launch.dataDirectory : storage::defaultDataDirectory(),
      context.assets,
      {std::string(configuration.productName), std::string(configuration.version)}));
  AppSchemeServer server(context.assets, client, context.contentSecurityPolicy);
  registerAppScheme(web, server);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const MainWindow main = createMainWindow(configuration.window, web, content, launch.automation);
  if (launch.automation == Automation::Allowed) allowAutomation(web, configuration, main.view);

  // Set-up: the services the native commands run on, with the secure store's service name.
  MissingSecureStore secureStore;
  MissingPrivacyCover cover;
  PamDeviceAuthenticator deviceAuth(
      installedPamService(),
      std::make_shared<PasswordDialog>(main.window, std::string(configuration.productName)));
  NativeServices services{context.keyring, secureStore, cover, deviceAuth};
  CommandBridge bridge(content, main.view, services);

  reportFirstPageLoad(main.view);
  webkit_web_view_load_uri(main.view, (std::string(appOrigin) + "/").c_str());
  gtk_widget_show_all(GTK_WIDGET(main.window));
  gtk_window_present(main.window);
  gtk_main();
  // The window is gone: no reply is awaited, and the server the replies go through goes next.
  client.stop();

  g_object_unref(content);
  g_object_unref(web);
  return 0;
}

} // namespace

int run(const WindowLaunch& launch, const platform::AssetTable& assets) {
  std::optional<AppContext> context;
  std::string contextFailure;
  const ThreadStart started = runOnOwnThread("quorrel-context", contextStackBytes, [&] {
    try {
      context.emplace(buildAppContext(assets));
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
  try {
    return runWindow(launch, *context);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "error while running the %s application: %s\n",
                 std::string(context->configuration.productName).c_str(), error.what());
    return startupFailureStatus;
  }
}

} // namespace quorrel::shell
