// The password prompt of device authentication (on a display of its own, run by ctest): the
// reason shown as text, the typed password handed back, and a cancel or a closed window as no
// answer.
#include "shell/password_dialog.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using quorrel::security::SecretBytes;
using quorrel::shell::Echo;
using quorrel::shell::PasswordDialog;

// Drives the real prompt on a live GTK display. The fixture's `ask` runs the blocking prompt on a
// second thread while the test's own thread turns the main loop, looks for the visible dialog and
// lets the test's callback answer it. The callback reads the dialog by walking its widget tree,
// which gathers label texts and the entry; if there were several entries, the last one met would
// win. The parent window is shared by the fixture, so a test that destroys it must clear the
// pointer.
void collectText(GtkWidget* widget, std::vector<std::string>& labels, GtkEntry*& entry) {
  if (GTK_IS_LABEL(widget)) labels.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
  if (GTK_IS_ENTRY(widget)) entry = GTK_ENTRY(widget);
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child; child = child->next)
      collectText(GTK_WIDGET(child->data), labels, entry);
    g_list_free(children);
  }
}

// Gives null while no dialog is visible, so `ask` can call it again after each turn of the loop.
// Freeing the list leaves the windows themselves alone, as GTK owns them.
GtkDialog* shownDialog() {
  GtkDialog* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window; window = window->next)
    if (GTK_IS_DIALOG(window->data) && gtk_widget_get_visible(GTK_WIDGET(window->data)))
      found = GTK_DIALOG(window->data);
  g_list_free(windows);
  return found;
}

class PasswordPrompt : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr))
        << "no display; run through tests/pages/with_display";
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(window);
  }
  void TearDown() override {
    // Null when set-up stopped for want of a display, or when a test destroyed the window itself.
    if (window) gtk_widget_destroy(window);
  }

  // Asks on a thread of its own, as PAM does; `act` answers once the dialog is up.
  std::optional<SecretBytes> ask(const char* reason, Echo echo,
                                 const std::function<void(GtkDialog*)>& act) {
    PasswordDialog prompt(GTK_WINDOW(window), "Quorrel");
    std::optional<SecretBytes> answer;
    std::atomic<bool> answered = false;
    // `answer` is written before the flag is raised. The wakeup comes last: without it, the
    // waiting thread could stay asleep in a blocking turn of the loop after the flag had changed.
    std::thread asker([&] {
      answer = prompt.ask({reason, "Password: ", echo});
      answered = true;
      g_main_context_wakeup(nullptr);
    });
    GtkDialog* dialog = nullptr;
    while (!(dialog = shownDialog()))
      g_main_context_iteration(nullptr, TRUE);
    // The callback runs on the thread that turns the main loop, where GTK calls belong, not on the
    // asking thread.
    act(dialog);
    while (!answered)
      g_main_context_iteration(nullptr, TRUE);
    asker.join();
    return answer;
  }

  GtkWidget* window = nullptr;
};

TEST_F(PasswordPrompt, ShowsTheReasonAsTextAndGivesBackWhatWasTyped) {
  std::vector<std::string> labels;
  bool hidden = false;
  const auto answer = ask("export <b>your</b> data", Echo::Hidden, [&](GtkDialog* dialog) {
    GtkEntry* entry = nullptr;
    collectText(GTK_WIDGET(dialog), labels, entry);
    ASSERT_NE(entry, nullptr);
    hidden = !gtk_entry_get_visibility(entry);
    gtk_entry_set_text(entry, "correct horse");
    gtk_dialog_response(dialog, GTK_RESPONSE_OK);
  });
  ASSERT_TRUE(answer);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer->data()), answer->size()),
            "correct horse");
  EXPECT_TRUE(hidden);
  // The tags must appear literally. Had the reason been parsed as markup, the label's text would
  // read "export your data".
  EXPECT_NE(
      std::find(labels.begin(), labels.end(), "Quorrel is trying to export <b>your</b> data."),
      labels.end());
  // The prompt goes in as "Password: " and is shown without its colon and space.
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Password"), labels.end());
}

TEST_F(PasswordPrompt, CancellingOrClosingTheWindowGivesNoAnswer) {
  EXPECT_FALSE(ask("unlock your finances", Echo::Hidden,
                   [](GtkDialog* dialog) { gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL); }));
  EXPECT_FALSE(ask("unlock your finances", Echo::Hidden, [&](GtkDialog*) {
    gtk_widget_destroy(window);
    // Keeps TearDown from destroying the same window a second time.
    window = nullptr;
  }));
}

} // namespace
