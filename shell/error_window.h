// The window shown instead of the app when the household cannot be opened: a plain dialog with
// the problem, what to do and a Close button.
#pragma once

#include "shell/present_requests.h"
#include "shell/startup_problem.h"

#include <gtk/gtk.h>

namespace quorrel::shell {

// The dialog, not shown yet; its texts are plain text, never markup.
GtkDialog* buildErrorWindow(const StartupProblemText& text);

// Shows the dialog, brought forward for later starts through `requests`, and returns once the
// person has closed it.
void runErrorWindow(const StartupProblemText& text, PresentRequests& requests);

} // namespace quorrel::shell
