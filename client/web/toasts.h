// Toasts that an answer carries to the page: the `HX-Trigger` header with a `quorrel:toast`
// event, which htmx and the page's own fetches both turn into a DOM event for the toast module.
#pragma once

#include "client/web/http_message.h"

#include <string>
#include <string_view>

namespace quorrel::web {

enum class ToastTone { Success, Error, Info };

struct Toast {
  ToastTone tone = ToastTone::Info;
  std::string message;
};

inline constexpr std::string_view kToastEvent = "quorrel:toast";

// `{"quorrel:toast":{"tone":"success","message":"…"}}`, all in ASCII: characters outside it are
// written as \u escapes, since header values travel as bytes that the page reads as Latin-1.
std::string toastTrigger(const Toast& toast);

// Sets the answer's HX-Trigger header to the toast.
void attachToast(Response& response, const Toast& toast);

std::string_view toneName(ToastTone tone);

} // namespace quorrel::web
