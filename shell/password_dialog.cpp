// The dialog, built on the main thread for a PAM conversation that waits on another.
#include "shell/password_dialog.h"

#include "shell/main_thread.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace quorrel::shell {

namespace {

// Where the main thread leaves the answer for the waiting PAM thread.
struct Answer {
  // Held for each access to `given` and `password`, since the main thread writes them while the
  // PAM thread waits.
  std::mutex mutex;
  std::condition_variable ready;
  bool given = false;
  std::optional<security::SecretBytes> password;

  // The first answer wins: a dialog that was answered gives nullopt as well when it is torn down,
  // and `given` makes that second call do nothing.
  void give(std::optional<security::SecretBytes> answer) {
    {
      std::lock_guard lock(mutex);
      if (given) return;
      password = std::move(answer);
      given = true;
    }
    ready.notify_one();
  }
};

// What the response handler needs. It belongs to the signal connection, whose destroy notifier
// deletes it.
struct OpenDialog {
  std::shared_ptr<Answer> answer;
  GtkEntry* entry;
};

// Drops trailing spaces and colons in any order: "Password: " becomes "Password", and a prompt of
// just ": " ends up empty and falls back to "Password".
std::string promptLabel(std::string_view prompt) {
  std::string label(prompt);
  while (!label.empty() && (label.back() == ' ' || label.back() == ':'))
    label.pop_back();
  return label.empty() ? "Password" : label;
}

void onResponse(GtkDialog* dialog, int response, gpointer data) {
  auto* open = static_cast<OpenDialog*>(data);
  std::optional<security::SecretBytes> password;
  // Cancel, Escape and the close button come with other response codes and leave `password` unset.
  // OK on an empty field instead gives a value of zero bytes.
  if (response == GTK_RESPONSE_OK) {
    // The pointer is into the entry's own buffer, so it must be read before the entry is cleared.
    // The length is in UTF-8 bytes, so "é" counts as 2.
    const char* text = gtk_entry_get_text(open->entry);
    password.emplace(std::span(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)));
  }
  // The entry's buffer wipes the text it replaces.
  gtk_entry_set_text(open->entry, "");
  open->answer->give(std::move(password));
  // Last, because this disconnects the handler and so may free `open`.
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

GtkWidget* wrappedLabel(const std::string& text) {
  // Plain text: whatever the reason says is shown, never read as markup.
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_text(GTK_LABEL(label), text.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 48);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  return label;
}

void showDialog(GtkWindow* parent, const std::string& productName, const std::string& reason,
                const std::string& prompt, Echo echo, std::shared_ptr<Answer> answer) {
  GtkWidget* dialog = gtk_dialog_new_with_buttons(
      "Authentication required", parent,
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), "_Cancel",
      GTK_RESPONSE_CANCEL, "_Authenticate", GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_style_context_add_class(gtk_widget_get_style_context(gtk_dialog_get_widget_for_response(
                                  GTK_DIALOG(dialog), GTK_RESPONSE_OK)),
                              "suggested-action");
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);

  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(content), 18);
  gtk_box_set_spacing(GTK_BOX(content), 12);

  // The reason has to read on from "is trying to": "unlock the vault" ends the headline with "is
  // trying to unlock the vault."
  GtkWidget* headline = wrappedLabel(productName + " is trying to " + reason + ".");
  PangoAttrList* emphasis = pango_attr_list_new();
  pango_attr_list_insert(emphasis, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  pango_attr_list_insert(emphasis, pango_attr_scale_new(1.15));
  gtk_label_set_attributes(GTK_LABEL(headline), emphasis);
  pango_attr_list_unref(emphasis);
  gtk_box_pack_start(GTK_BOX(content), headline, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(content), wrappedLabel("Enter your login password to allow this."),
                     FALSE, FALSE, 0);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* label = gtk_label_new(promptLabel(prompt).c_str());
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_visibility(GTK_ENTRY(entry), echo == Echo::Shown);
  gtk_entry_set_input_purpose(GTK_ENTRY(entry), echo == Echo::Shown ? GTK_INPUT_PURPOSE_FREE_FORM
                                                                    : GTK_INPUT_PURPOSE_PASSWORD);
  // Enter in the entry triggers the default response set above, which is OK.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_widget_set_hexpand(entry, TRUE);
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), entry);
  gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), entry, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(content), row, FALSE, FALSE, 0);

  auto* open = new OpenDialog{std::move(answer), GTK_ENTRY(entry)};
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(onResponse), open,
      [](gpointer data, GClosure*) {
        auto* finished = static_cast<OpenDialog*>(data);
        // Closed without an answer (the window went away): a cancel.
        finished->answer->give(std::nullopt);
        delete finished;
      },
      GConnectFlags(0));
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

} // namespace

PasswordDialog::PasswordDialog(GtkWindow* parent, std::string productName)
    : productName_(std::move(productName)) {
  // GLib records the address of `parent_`, so it must stay in place until the destructor clears
  // it.
  g_weak_ref_init(&parent_, parent);
}

PasswordDialog::~PasswordDialog() {
  g_weak_ref_clear(&parent_);
}

// Must not run on the main thread: the wait would block the loop that has to deliver the dialog's
// response.
std::optional<security::SecretBytes> PasswordDialog::ask(const PasswordQuestion& question) {
  // Shared with the dialog, because the main thread may still be inside give() when this thread
  // wakes and returns.
  auto answer = std::make_shared<Answer>();
  runOnMainThread([this, product = productName_, reason = std::string(question.reason),
                   prompt = std::string(question.prompt), echo = question.echo, answer] {
    // A strong reference, or null once the window is gone. It keeps the window alive while the
    // dialog is built and is dropped afterwards.
    auto* parent = static_cast<GtkWindow*>(g_weak_ref_get(&parent_));
    // With no window there is no dialog to answer, and without this the PAM thread would wait
    // forever.
    if (parent == nullptr) {
      answer->give(std::nullopt);
      return;
    }
    showDialog(parent, product, reason, prompt, echo, answer);
    g_object_unref(parent);
  });
  std::unique_lock lock(answer->mutex);
  // The predicate covers an answer given before the wait starts, as well as spurious wakeups.
  answer->ready.wait(lock, [&] { return answer->given; });
  return std::move(answer->password);
}

} // namespace quorrel::shell
