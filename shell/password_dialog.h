// The password prompt of device authentication: a GTK dialog over the window that shows why the
// application asks, as plain text.
#pragma once

#include "shell/pam_authentication.h"

#include <gtk/gtk.h>
#include <string>

namespace quorrel::shell {

class PasswordDialog final : public PasswordPrompt {
public:
  PasswordDialog(GtkWindow* parent, std::string productName);
  ~PasswordDialog() override;
  PasswordDialog(const PasswordDialog&) = delete;
  PasswordDialog& operator=(const PasswordDialog&) = delete;

  // Shows the dialog on the main thread and waits on the calling thread for the answer.
  std::optional<security::SecretBytes> ask(const PasswordQuestion& question) override;

private:
  // Weak: the window may close while a PAM thread still holds the prompt.
  GWeakRef parent_;
  std::string productName_;
};

} // namespace quorrel::shell
