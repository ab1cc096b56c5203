// The claim on the data directory, then the window module.
#include "shell/open_window.h"

#include "client/core/storage/data_directory.h"
#include "shell/single_instance.h"
#include "shell/startup_failure.h"
#include "shell/window_module.h"

#include <chrono>
#include <stdexcept>

namespace quorrel::shell {

namespace {

// Long enough for a window still starting on a busy machine to reach its main loop.
constexpr auto answerPatience = std::chrono::seconds(20);

} // namespace

int openWindow(const WindowLaunch& launch, const platform::AssetTable& assets) {
  WindowClaim claim{WindowClaimOutcome::Unguarded, nullptr};
  try {
    claim =
        claimWindow(launch.dataDirectory ? *launch.dataDirectory : storage::defaultDataDirectory(),
                    answerPatience);
  } catch (const std::runtime_error&) {
    // No default place (no home directory): the window says so, as storage finds it.
  }
  switch (claim.outcome) {
  case WindowClaimOutcome::Presented:
    return 0;
  case WindowClaimOutcome::Unanswered:
    reportRunFailure("the window already open on this data directory does not answer");
    return startupFailureStatus;
  case WindowClaimOutcome::First:
  case WindowClaimOutcome::Unguarded:
    break;
  }
  return runWindowModule({launch, assets, claim.instance.get()});
}

} // namespace quorrel::shell
