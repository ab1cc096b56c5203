// The error dialog over GTK's message dialog.
#include "shell/error_window.h"

namespace quorrel::shell {

// Builds a modal error dialog from the problem's texts and runs it until it is answered or closed.
// The texts go through "%s", so a percent sign in them is shown as it is.
GtkDialog* buildErrorWindow(const StartupProblemText& text) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_CLOSE, "%s", text.headline.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), text.title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s\n\n%s",
                                           text.message.c_str(), text.advice.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  return GTK_DIALOG(dialog);
}

void runErrorWindow(const StartupProblemText& text, PresentRequests& requests) {
  GtkDialog* dialog = buildErrorWindow(text);
  // Must come before gtk_dialog_run, which blocks in its own main loop, so that `requests` has the
  // window while the dialog is up.
  requests.setWindow(GTK_WINDOW(dialog));
  gtk_dialog_run(dialog);
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

} // namespace quorrel::shell
