// `quorrel get` and `quorrel post`.
#include "client/cli/page_commands.h"

#include "client/cli/data_directory_option.h"
#include "client/cli/product_client.h"
#include "client/cli/standard_streams.h"
#include "client/platform/app_requests.h"
#include "client/web/app_client.h"
#include "client/web/product_assets.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <memory>

namespace quorrel::cli {

namespace {

// Registers the `get` and `post` subcommands and carries out the one request each stands for.
// addPageCommands calls addCommand once per method, and parsing fills a PageArguments shared with
// the subcommand's callback. The callback settles the data directory and the body, then hands over
// to runPageRequest, which splits the target into path and query, builds the client and prints the
// answer through writeAnswer. A failure before the client answers ends in exit status 1, while an
// answer such as a 404 is printed and counts as success.
struct PageArguments {
  std::string path;
  std::string body;
};

// The body is written by its length, so binary assets and embedded zero bytes come out unchanged.
// Only the head is put together as text, with plain \n line ends.
void writeAnswer(const web::Response& response, std::ostream& output) {
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " ";
  head += web::reasonPhrase(response.status);
  head += '\n';
  for (const auto& [name, value] : response.headers)
    head += name + ": " + value + "\n";
  head += '\n';
  output.write(head.data(), static_cast<std::streamsize>(head.size()));
  output.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
  output.flush();
}

void addCommand(CLI::App& app, const std::string& dataDirectory, const std::string& method) {
  const bool post = method == "POST";
  CLI::App* command = app.add_subcommand(
      post ? "post" : "get", post ? "Post a mutation (a JSON body) to a path of the client and "
                                    "print the answer"
                                  : "Request a page of the client and print the answer");
  // Owned by the callback, which the app keeps for as long as it parses and runs.
  auto arguments = std::make_shared<PageArguments>();
  command->add_option("PATH", arguments->path, "The path, such as / or /api/accounts")->required();
  if (post)
    command
        ->add_option("BODY", arguments->body,
                     "The JSON payload, such as '{\"op\":\"create\",…}', or - to read it from "
                     "standard input")
        ->required();
  // `dataDirectory` is captured by reference because parsing has not filled it yet at this point,
  // so the caller's string must outlive the parse. `method` is copied, as the parameter is gone by
  // the time the callback runs.
  command->callback([arguments, &dataDirectory, method, post] {
    std::filesystem::path directory;
    std::string body;
    try {
      directory = dataDirectoryOrDefault(dataDirectory);
      // Standard input is touched for a post alone, so a get does not wait for input.
      if (post) body = argumentOrStandardInput(arguments->body);
    } catch (const std::exception& error) {
      std::cerr << "quorrel " << (post ? "post" : "get") << ": " << error.what() << "\n";
      throw CLI::RuntimeError(1);
    }
    const int status =
        runPageRequest(directory, method, arguments->path, body, std::cout, std::cerr);
    // The exception carries the exit status out through CLI11's parse; throwing for 0 as well
    // would cut short a successful run.
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

} // namespace

int runPageRequest(const std::filesystem::path& dataDirectory, std::string_view method,
                   std::string_view target, std::string_view body, std::ostream& output,
                   std::ostream& errors) {
  const std::string command = method == "POST" ? "quorrel post" : "quorrel get";
  if (!target.starts_with('/')) {
    errors << command << ": the path must start with /, as in / or /accounts\n";
    return 1;
  }
  // The fragment goes first, so a ? inside it does not start a query: "/accounts?tab=a#x?y"
  // becomes "/accounts?tab=a", then path "/accounts" and query "tab=a". Without a # the whole
  // target stays.
  target = target.substr(0, target.find('#'));
  const std::size_t question = target.find('?');
  platform::AppRequest request;
  request.method = std::string(method);
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  if (method == "POST") {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = std::string(body);
  }
  std::unique_ptr<web::AppClient> client;
  try {
    client =
        makeProductClient(dataDirectory, assets::productAssets(), {"Quorrel", QUORREL_VERSION});
  } catch (const std::exception& error) {
    errors << command << ": " << error.what() << "\n";
    return 1;
  }
  writeAnswer(client->handle(web::requestFrom(request)), output);
  return 0;
}

void addPageCommands(CLI::App& app, const std::string& dataDirectory) {
  addCommand(app, dataDirectory, "GET");
  addCommand(app, dataDirectory, "POST");
}

} // namespace quorrel::cli
