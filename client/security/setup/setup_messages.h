// What the set-up pages say when something is refused or done.
#pragma once

#include <string_view>

namespace quorrel::setup {

// Opening the offline account while a cloud sign-in is active on the device.
inline constexpr std::string_view kAnotherAccountSignedIn =
    "Another account is still signed in on this device. Close and reopen the app, then sign out "
    "of it in Settings.";
inline constexpr std::string_view kOfflineAccountNotOpened =
    "Couldn't open your offline account. Try again.";
// Finishing the wizard when the completion could not be stored.
inline constexpr std::string_view kSetupNotSaved =
    "Couldn't save your setup. Check your connection and try again.";
// Going back from the first step.
inline constexpr std::string_view kCloudSignOutFailed =
    "Could not sign out. Nothing was removed, and you are still signed in. Try again.";
inline constexpr std::string_view kOfflineSignOutFailed =
    "Couldn't sign out of the offline account. Try again.";
// Signing in and up on the `auth` step; {email} is filled in.
inline constexpr std::string_view kSignedInNotice = "Signed in. Your data syncs to the cloud.";
inline constexpr std::string_view kAccountCreatedNotice =
    "Account created for {email}. Check your inbox to confirm your email, then sign in.";
// Any other failure.
inline constexpr std::string_view kSomethingWentWrong = "Something went wrong.";

} // namespace quorrel::setup
