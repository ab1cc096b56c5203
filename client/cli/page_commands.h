// `quorrel get PATH` and `quorrel post PATH BODY`: one request through the headless client on
// this device's household, printed as the web view receives the answer.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace quorrel::cli {

// `dataDirectory` is read when the command runs (after parsing); empty means the default.
void addPageCommands(CLI::App& app, const std::string& dataDirectory);

// Sends `method` (GET or POST) for `target` ("/accounts?tab=portfolio"; POST with `body` as JSON)
// and writes the status line ("HTTP/1.1 200 OK"), the headers, a blank line and the body to
// `output`: status 0 for any answer the client gave. A target that is not a path, or a data
// directory that cannot be opened, writes one line to `errors`: status 1.
int runPageRequest(const std::filesystem::path& dataDirectory, std::string_view method,
                   std::string_view target, std::string_view body, std::ostream& output,
                   std::ostream& errors);

} // namespace quorrel::cli
