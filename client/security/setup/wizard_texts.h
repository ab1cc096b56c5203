// The words each step of the set-up wizard shows, as data its pages render.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorrel::setup {

// A choice drawn as a card or option: its title and the lines under it.
struct ChoiceCard {
  std::string_view title;
  std::span<const std::string_view> lines;
  bool badge = false; // drawn with a badge
};

struct ActionButton {
  std::string_view label;
  std::string_view busyLabel; // while the action runs; empty when it has none
};

// `start`: leads to `new`, or to `auth` on the sign-in tab.
struct StartStepTexts {
  std::string_view title;
  std::string_view line;
  ChoiceCard newUser;
  ChoiceCard existingUser;
  // The existing-user line when the device has an offline account.
  std::string_view existingUserWithOfflineAccount;
};

// `new`: leads to `account`, or to `auth` on the sign-up tab.
struct NewStepTexts {
  std::string_view title;
  std::string_view line;
  ChoiceCard offlineAccount;
  ChoiceCard freeAccount;
};

// `mode`: leads to `account` or `auth`.
struct ModeStepTexts {
  std::string_view title;
  std::string_view line;
  ChoiceCard offline;
  ChoiceCard signIn;
};

// `auth`: the sign-in and sign-up tabs.
struct AuthStepTexts {
  std::string_view signInTitle;
  std::string_view signInLine;
  std::string_view signUpTitle;
  std::string_view signUpLine;
  std::string_view forgotPassword;
  std::string_view forgotPasswordTarget;
};

// `account`: naming a new offline account, or opening the one the device has; leads to
// `personal`.
struct AccountStepTexts {
  std::string_view title;
  std::span<const std::string_view> lines;
  std::string_view usernameLabel;
  ActionButton create;
  std::string_view existingTitle; // when the device already has one, with its open button
};

// `migrate`: naming the data already on the device; leads to the app.
struct MigrateStepTexts {
  std::string_view title;
  std::span<const std::string_view> lines;
  std::string_view usernameLabel;
  ActionButton save;
};

// `personal`: nickname, theme, focus, currencies and the app lock; leads to `encryption` or
// `accounts`.
struct PersonalStepTexts {
  std::string_view title;
  ActionButton save;
};

const StartStepTexts& startStepTexts();
const NewStepTexts& newStepTexts();
const ModeStepTexts& modeStepTexts();
const AuthStepTexts& authStepTexts();
const AccountStepTexts& accountStepTexts();
const MigrateStepTexts& migrateStepTexts();
const PersonalStepTexts& personalStepTexts();

// The button that opens the device's offline account: Open offline account "{name}".
std::string openOfflineAccountLabel(std::string_view username);

} // namespace quorrel::setup
