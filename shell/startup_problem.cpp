// The failure's one line and the window's words around it.
#include "shell/startup_problem.h"

#include "client/core/storage/storage_error.h"
#include "shell/app_configuration.h"

#include <algorithm>

namespace quorrel::shell {

namespace {

// One line whatever the source wrote, so the window and standard error say the same.
std::string oneLine(std::string text) {
  // Each break character becomes one space, so a carriage return followed by a line feed leaves
  // two spaces.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

std::string directoryMessage(const std::filesystem::filesystem_error& error,
                             const std::filesystem::path& dataDirectory) {
  // The error's own path comes first, as it may point at something inside the directory; an error
  // without a path falls back to the directory.
  const std::filesystem::path& where = error.path1().empty() ? dataDirectory : error.path1();
  // Just the system's words, such as "Permission denied"; what() may add paths, which the sentence
  // below already names.
  std::string reason = error.code().message();
  if (where.empty()) return "The data folder cannot be used: " + reason + ".";
  return "The data folder " + where.string() + " cannot be used: " + reason + ".";
}

} // namespace

StartupProblem startupProblem(const std::exception_ptr& failure,
                              const std::filesystem::path& dataDirectory) {
  // Rethrowing is how the type behind an exception_ptr is found, so `failure` must not be null.
  // The std::exception handler has to stay last, or it would take the file-system errors too.
  // Anything not derived from std::exception leaves this function.
  try {
    std::rethrow_exception(failure);
  } catch (const storage::StorageError& error) {
    return {StartupProblem::Kind::Storage, oneLine(error.what()), dataDirectory};
  } catch (const std::filesystem::filesystem_error& error) {
    return {StartupProblem::Kind::DataDirectory, oneLine(directoryMessage(error, dataDirectory)),
            dataDirectory};
  } catch (const std::exception& error) {
    // No home directory to put the default place in, or anything else on the way to storage.
    return {StartupProblem::Kind::DataDirectory, oneLine(error.what()), dataDirectory};
  }
}

StartupProblemText describeStartupProblem(const StartupProblem& problem) {
  const std::string product(appConfiguration().productName);
  // The headline suits a storage failure; the data directory case replaces it, and both cases fill
  // in the empty advice.
  StartupProblemText text{product, product + " cannot open your household.", problem.message, ""};
  // Ends with a space so that the advice can follow directly; with no known directory the sentence
  // is left out.
  const std::string folder = problem.dataDirectory.empty()
                                 ? std::string()
                                 : "Your data is in " + problem.dataDirectory.string() + ". ";
  switch (problem.kind) {
  case StartupProblem::Kind::Storage:
    text.advice = folder + "If this keeps happening, restore your household from an export into "
                           "a new data folder (quorrel --data-dir FOLDER).";
    break;
  case StartupProblem::Kind::DataDirectory:
    text.headline = product + " cannot use its data folder.";
    text.advice = "Make it a folder you can write to, or choose another one with "
                  "quorrel --data-dir FOLDER.";
    break;
  }
  return text;
}

} // namespace quorrel::shell
