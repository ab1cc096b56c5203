// The error window (run on a display of its own by ctest): it says what happened in plain text
// under the product's title, comes forward for a later start, and closes with its button.
#include "shell/error_window.h"
#include "shell/single_instance.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace quorrel::shell;

// Exercises the startup error dialog with real GTK widgets, first by building it and reading its
// labels, then by running it until it closes. The second test claims a data directory, starts a
// rival claim on another thread and lets the dialog's main loop answer it. A timer on that same
// loop waits for the rival's answer and then sends the Close response, which ends the run. Both
// tests share this text and need a display.
const StartupProblemText text{"Quorrel", "Quorrel cannot open your household.",
                              "Device storage holds a damaged <b>document</b>.",
                              "Your data is in /data."};

// Walks the widget tree depth first and appends the text of each label, so the tests need not know
// how the dialog nests its boxes.
void collectLabels(GtkWidget* widget, std::vector<std::string>& labels) {
  if (GTK_IS_LABEL(widget)) labels.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* at = children; at != nullptr; at = at->next)
      collectLabels(GTK_WIDGET(at->data), labels);
    // The list belongs to the caller but the widgets in it still belong to the container, so only
    // the list is freed.
    g_list_free(children);
  }
}

class ErrorWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // gtk_init_check reports a missing display where gtk_init would end the process. A fatal
    // failure in SetUp also keeps the test body from running.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr))
        << "no display; run through tests/pages/with_display";
  }
};

TEST_F(ErrorWindow, ShowsTheProblemAsPlainTextWithACloseButton) {
  GtkDialog* dialog = buildErrorWindow(text);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Quorrel");
  std::vector<std::string> labels;
  collectLabels(GTK_WIDGET(dialog), labels);
  // Looks for a substring, so a label may hold more than the wanted words.
  auto shows = [&](const std::string& wanted) {
    for (const std::string& label : labels)
      if (label.find(wanted) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(shows("Quorrel cannot open your household."));
  // The storage's words as they are, never read as markup.
  EXPECT_TRUE(shows("Device storage holds a damaged <b>document</b>."));
  EXPECT_TRUE(shows("Your data is in /data."));
  GtkWidget* close = gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_CLOSE);
  ASSERT_NE(close, nullptr);
  // The underscore marks the keyboard mnemonic and is part of the label as GTK returns it.
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(close)), "_Close");
  // GTK keeps its own reference to a toplevel window until it is destroyed, and a dialog left
  // behind would turn up in the next test's list of toplevels.
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

TEST_F(ErrorWindow, ComesForwardForALaterStartAndClosesWithItsButton) {
  // The process id keeps parallel runs from claiming each other's directory.
  const std::filesystem::path data =
      std::filesystem::path(::testing::TempDir()) / ("quorrel-error-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  // This claim must be held before the later start begins, or the later one could become the
  // first.
  WindowClaim claim = claimWindow(data, std::chrono::seconds(1));
  ASSERT_EQ(claim.outcome, WindowClaimOutcome::First);
  PresentRequests requests(claim.instance.get());

  // Runs on its own thread because the claim waits for an answer that this thread gives only once
  // the error window's loop is running.
  auto later = std::async(std::launch::async,
                          [&] { return claimWindow(data, std::chrono::seconds(20)).outcome; });
  // Once the later start has been answered, the person presses Close.
  struct Waiting {
    std::future<WindowClaimOutcome>* later;
    // Starts as a value the test does not expect, so a timer that never collected the answer shows
    // up as a failure.
    WindowClaimOutcome outcome = WindowClaimOutcome::Unguarded;
  } waiting{&later};
  // Must be registered before runErrorWindow, which does not return until the dialog has closed.
  g_timeout_add(
      20,
      [](gpointer data) -> gboolean {
        auto& state = *static_cast<Waiting*>(data);
        // A zero wait only polls. Blocking here would stall the main loop that has to answer the
        // later start.
        if (state.later->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
          return G_SOURCE_CONTINUE;
        state.outcome = state.later->get();
        GList* windows = gtk_window_list_toplevels();
        for (GList* at = windows; at != nullptr; at = at->next)
          if (GTK_IS_DIALOG(at->data))
            gtk_dialog_response(GTK_DIALOG(at->data), GTK_RESPONSE_CLOSE);
        g_list_free(windows);
        return G_SOURCE_REMOVE;
      },
      &waiting);
  runErrorWindow(text, requests);
  EXPECT_EQ(waiting.outcome, WindowClaimOutcome::Presented);
  // The requests were built on the instance's raw pointer, so they are stopped before the instance
  // is released.
  requests.stop();
  claim.instance.reset();
  std::filesystem::remove_all(data);
}

} // namespace
