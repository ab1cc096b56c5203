// The wizard's words.
#include "client/security/setup/wizard_texts.h"

#include <array>

namespace quorrel::setup {
namespace {

// Holds the wizard's wording and hands it out as one struct per step. The line arrays live for the
// whole program, which the structs depend on, because they keep spans and string views rather than
// copies. Each struct is built on the first call of its function and the same object is returned
// from then on. The values are given by position, so their order must follow the field order in
// the header.
constexpr std::array<std::string_view, 1> kNewUserLines = {
    "Start with an offline account or a free Harlend account."};
constexpr std::array<std::string_view, 1> kExistingUserLines = {
    "Sign in with your Harlend account."};

constexpr std::array<std::string_view, 1> kOfflineAccountLines = {
    "No sign-in is needed to reach your data, and all of it is stored on this device."};
constexpr std::array<std::string_view, 2> kFreeAccountLines = {
    "This puts your data behind a password.",
    "A Harlend account makes it easy to move to the cloud later, if you want to."};

// The size must equal the number of lines: declared as 4, this array would end with an empty view
// that still counts as a line to draw.
constexpr std::array<std::string_view, 3> kUseOfflineLines = {
    "Your data stays on this device.", "No account, no sign-in, works with no connection.",
    "Best for keeping everything private and local."};
constexpr std::array<std::string_view, 1> kSignInLines = {
    "Sign in to an existing account or create a new one."};

constexpr std::array<std::string_view, 2> kAccountLines = {
    "An offline account is just a username that keeps its own data on this device.",
    "No password, no sign-up, and nothing leaves the device."};

constexpr std::array<std::string_view, 2> kMigrateLines = {
    "Quorrel now keeps the data on this device in an offline account.",
    "Pick a username for the data already here. Everything stays exactly as it is."};

} // namespace

const StartStepTexts& startStepTexts() {
  // A function-local static is initialised once, even with concurrent first calls, and the
  // returned reference stays valid afterwards.
  static const StartStepTexts texts{
      "Welcome to Quorrel",
      "New here, or already have an account?",
      {"New user", kNewUserLines},
      {"Existing user", kExistingUserLines},
      "Sign in, or open the offline account on this device.",
  };
  return texts;
}

// The third value of the free account's card turns its badge on; the offline card leaves it out
// and keeps the default of false.
const NewStepTexts& newStepTexts() {
  static const NewStepTexts texts{
      "How would you like to start?",
      "Either way, your data stays on this device.",
      {"Use an offline account", kOfflineAccountLines},
      {"Create a free account", kFreeAccountLines, true},
  };
  return texts;
}

const ModeStepTexts& modeStepTexts() {
  static const ModeStepTexts texts{
      "Welcome to Quorrel",
      "How would you like to use the app?",
      {"Use it offline", kUseOfflineLines},
      {"Sign in", kSignInLines},
  };
  return texts;
}

// All six fields have the same type, so two swapped values would still compile. The last one is an
// address rather than words to show.
const AuthStepTexts& authStepTexts() {
  static const AuthStepTexts texts{
      "Sign in",
      "Sign in with your Harlend account.",
      "Create a free account",
      "Your data stays on this device unless your account includes cloud sync.",
      "Forgot password?",
      "/recover",
  };
  return texts;
}

const AccountStepTexts& accountStepTexts() {
  static const AccountStepTexts texts{
      "Create your offline account",           kAccountLines,          "Pick a username",
      {"Create offline account", "Creating…"}, "Your offline account",
  };
  return texts;
}

const MigrateStepTexts& migrateStepTexts() {
  // The braced pair is the button's label followed by the label shown while saving runs.
  static const MigrateStepTexts texts{
      "Name this device's data",
      kMigrateLines,
      "Username",
      {"Continue", "Saving…"},
  };
  return texts;
}

const PersonalStepTexts& personalStepTexts() {
  static const PersonalStepTexts texts{"Make it yours", {"Continue", "Saving…"}};
  return texts;
}

// Returns an owned string, as the name is known only at run time; the label therefore outlives the
// buffer behind `username`.
std::string openOfflineAccountLabel(std::string_view username) {
  return "Open offline account \"" + std::string(username) + "\"";
}

} // namespace quorrel::setup
