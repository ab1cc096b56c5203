// Safe names, never-replacing writes and the gated export.
#include "client/platform/export_files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace quorrel::platform {

namespace {

// Saves exported text under a cleaned file name without replacing an existing file, once the owner
// gate has let the caller through. saveExport awaits the gate and then calls saveTextFile, which
// cleans the name, creates the folder and tries numbered names until one is free. Low-level write
// errors travel as exceptions up to saveTextFile, which turns them into a failed result with a
// message. Names are measured in bytes, not characters, throughout.
constexpr std::size_t longestName = 255;
constexpr int mostCopies = 1000;

bool refusedCharacter(unsigned char c) {
  // The unsigned parameter matters: bytes of multi-byte UTF-8 characters are 0x80 and above and
  // pass, while as negative chars they would fall below 0x20.
  return c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
         c == '"' || c == '<' || c == '>' || c == '|';
}

// The longest prefix of `text` of at most `bytes` bytes that does not cut a UTF-8 sequence.
std::string_view utf8Prefix(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  // Looks at the first byte left out: while it is a continuation byte (10xxxxxx) the cut would
  // split a character, so it moves back. Cutting a two-byte character at 1 gives an empty prefix.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

// "name.ext" as {"name", ".ext"}; a name without a dot past its first character has none.
std::pair<std::string, std::string> splitExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

std::string fitted(const std::string& stem, const std::string& suffix) {
  if (suffix.size() >= longestName) return std::string(utf8Prefix(stem + suffix, longestName));
  // The stem gives way so that the suffix survives: 300 letters with ".csv" become 251 letters
  // plus the 4 bytes of the extension, 255 in all.
  return std::string(utf8Prefix(stem, longestName - suffix.size())) + suffix;
}

std::string copyName(const std::string& name, int copy) {
  const auto [stem, extension] = splitExtension(name);
  // Copy 2 of "report.csv" is "report (2).csv". The number is part of the suffix, so shortening a
  // long stem cannot remove it and make two copies share a name.
  return fitted(stem, " (" + std::to_string(copy) + ")" + extension);
}

// Creates `path` only if nothing is there; false when something is.
bool writeNewFile(const std::filesystem::path& path, std::string_view text) {
  // O_EXCL makes the existence check and the creation one step, so a file that appears in between
  // is not overwritten.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (file < 0) {
    if (errno == EEXIST) return false;
    throw std::system_error(errno, std::generic_category(), "cannot create " + path.string());
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = ::write(file, text.data() + written, text.size() - written);
    // An interrupted write is tried again, and a short one continues from where it stopped.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // Saved first, because close and unlink may change errno. The partial file is removed so
      // that it does not pass for a finished export.
      const int failure = errno;
      ::close(file);
      ::unlink(path.c_str());
      throw std::system_error(failure, std::generic_category(), "cannot write " + path.string());
    }
    written += static_cast<std::size_t>(count);
  }
  // Some file systems report a failed write only at close, so a failure here also discards the
  // file.
  if (::close(file) != 0) {
    const int failure = errno;
    ::unlink(path.c_str());
    throw std::system_error(failure, std::generic_category(), "cannot write " + path.string());
  }
  return true;
}

} // namespace

std::filesystem::path downloadFolder(const NativeShell* shell) {
  if (shell != nullptr) return shell->downloadFolder();
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0')
    throw std::runtime_error("no home folder is known, so there is no download folder");
  return std::filesystem::path(home) / "Downloads";
}

std::string safeFileName(std::string_view fileName) {
  std::string safe;
  for (char c : fileName)
    safe += refusedCharacter(static_cast<unsigned char>(c)) ? '_' : c;
  // Leading dots and spaces go after the replacement: "../a:b.csv" turns into ".._a_b.csv" and
  // then "_a_b.csv". A name with nothing left becomes "export".
  const std::size_t first = safe.find_first_not_of(". ");
  safe = first == std::string::npos ? "" : safe.substr(first);
  while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.'))
    safe.pop_back();
  if (safe.empty()) return "export";
  const auto [stem, extension] = splitExtension(safe);
  return fitted(stem, extension);
}

ExportResult saveTextFile(const std::filesystem::path& folder, std::string_view text,
                          std::string_view fileName) {
  const std::string name = safeFileName(fileName);
  try {
    std::filesystem::create_directories(folder);
    // Tries the plain name and then copies 1 to 1000; if all are taken, the loop ends and the
    // failure below is returned.
    for (int copy = 0; copy <= mostCopies; ++copy) {
      const std::string candidate = copy == 0 ? name : copyName(name, copy);
      if (writeNewFile(folder / candidate, text)) {
        // A path ending in a slash has an empty last part, so for "/data/Downloads/" the parent
        // supplies "Downloads" for the message.
        const std::filesystem::path named = folder.has_filename() ? folder : folder.parent_path();
        const std::string shownFolder = named.filename().string();
        return {ExportOutcome::Saved,
                Toast{ToastKind::Information, candidate + " was saved in " + shownFolder + "."},
                folder / candidate};
      }
    }
  } catch (const std::exception&) {
    // Reported below as the failure the person can retry.
  }
  return {ExportOutcome::Failed,
          Toast{ToastKind::Error, "Could not save " + std::string(fileName) + ". Try again."},
          {}};
}

asio::awaitable<ExportResult> saveExport(OwnerGate& gate, std::filesystem::path folder,
                                         std::string text, std::string fileName, Quiet quiet) {
  const GatedCheck check = co_await gate.check(std::string(exportReason));
  if (!check.passed) {
    ExportResult refused{ExportOutcome::Refused, std::nullopt, {}};
    // A caller who joined a running check gets no message of its own, so one refused prompt does
    // not produce several.
    if (quiet == Quiet::No && !check.joined)
      refused.toast = Toast{ToastKind::Error, "The check did not pass, so nothing was exported."};
    co_return refused;
  }
  co_return saveTextFile(folder, text, fileName);
}

asio::awaitable<bool> mayKeepDataOnDevice(OwnerGate& gate) {
  const GatedCheck check = co_await gate.check(std::string(keepOnDeviceReason));
  co_return check.passed;
}

} // namespace quorrel::platform
