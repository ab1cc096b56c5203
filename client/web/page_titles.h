// The document title and description of every route.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::web {

inline constexpr std::string_view kAppName = "Quorrel";

// The key of a path in the title table: "dashboard" for "/", the path's name ("calendar") when
// the path is in the table, else its first segment's when that is, else "default".
std::string_view routeTitleKey(std::string_view path);

// "Calendar · Quorrel"; the app name alone for the dashboard and for routes without a title of
// their own.
std::string documentTitle(std::string_view path);

// One sentence saying what the page is for.
std::string_view pageDescription(std::string_view path);

} // namespace quorrel::web
