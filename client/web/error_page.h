// The error page: "Page not found" for 404, "Something went wrong" with the message and an error
// id for anything else.
#pragma once

#include "client/web/view_data.h"

#include <string>

namespace quorrel::web {

class TemplateRenderer;

struct PageError {
  int status = 500;
  // Shown for statuses other than 404.
  std::string message;
  // Shown, selectable, when set; support asks for it.
  std::string errorId;
};

// "Page not found" for 404, else "Something went wrong".
std::string errorTitle(int status);

// The page's content. Throws TemplateError.
Html errorPageContent(const TemplateRenderer& templates, const PageError& error);

// A short random id for an error, to find it in the log: eight lowercase hexadecimal digits.
std::string newErrorId();

} // namespace quorrel::web
