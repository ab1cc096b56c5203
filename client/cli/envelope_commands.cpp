// `quorrel envelope open` and `quorrel envelope seal`.
#include "client/cli/envelope_commands.h"

#include "client/cli/standard_streams.h"
#include "client/security/envelope.h"
#include "client/security/envelope_error.h"
#include "client/security/key_id.h"
#include "client/security/keying_error.h"
#include "client/security/secret_bytes.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quorrel::cli {
namespace {

using security::SecretBytes;

// A key file that cannot be used; its message is shown as it stands.
class KeyFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Far more than 64 digits and a line break; anything longer is not a key file.
constexpr std::size_t kKeyFileLimit = 4096;

// The value of one hexadecimal digit in either case: 'b' and 'B' both give 11. Any other byte
// gives -1, which the key reader turns into a refusal.
int hexValue(std::uint8_t digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// The range from tab to carriage return is the codes 9 to 13, so line feed, vertical tab and form
// feed count too. The locale plays no part.
bool isSpace(std::uint8_t character) {
  return character == ' ' || (character >= '\t' && character <= '\r');
}

// Read without stream buffers so the digits exist only in memory that is wiped afterwards.
SecretBytes readDataKeyFile(const std::string& path) {
  // O_CLOEXEC keeps a program started from this process from inheriting the open key file.
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) throw KeyFileError("Cannot read the key file " + path + ".");
  SecretBytes content(kKeyFileLimit + 1);
  std::size_t length = 0;
  // A read may return fewer bytes than asked for, so the loop goes on until end of file, where
  // read gives 0, or until the buffer is full. That bounds the reading however long the file is.
  while (length < content.size()) {
    const ssize_t got = ::read(file, content.data() + length, content.size() - length);
    // A signal can interrupt the call before any byte has arrived. That is no failure, so the same
    // read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(file);
      throw KeyFileError("Cannot read the key file " + path + ".");
    }
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  ::close(file);
  const char* const malformed =
      "The key file must hold the 32-byte data key as 64 hexadecimal digits.";
  // Trimming moves only the two bounds, so the digits stay where they are and no second copy is
  // made. An empty or blank file ends with both bounds equal, which the length check refuses as 0
  // digits.
  std::size_t first = 0;
  while (first < length && isSpace(content.data()[first]))
    ++first;
  while (length > first && isSpace(content.data()[length - 1]))
    --length;
  if (length - first != 64) throw KeyFileError(malformed);
  SecretBytes key(32);
  for (std::size_t at = 0; at < key.size(); ++at) {
    // Digits 2n and 2n + 1 make byte n, high half first: '3' and 'f' give 3 << 4 | 15 = 63. Both
    // must be tested for -1 before they are combined, or a stray character would become part of
    // the key.
    const int high = hexValue(content.data()[first + 2 * at]);
    const int low = hexValue(content.data()[first + 2 * at + 1]);
    if (high < 0 || low < 0) throw KeyFileError(malformed);
    key.data()[at] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return key;
}

// A view, not a copy: the string must outlive the span and stay unchanged while it is used.
std::span<const std::uint8_t> asBytes(const std::string& data) {
  return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

// Runs one command: the output is built whole in memory before any of it is written.
template <class Make> int run(std::ostream& errors, Make&& make) {
  std::string result;
  try {
    // The four kinds of exception caught below become one line and status 1; any other kind passes
    // on to the caller.
    result = make();
  } catch (const security::EnvelopeError& error) {
    errors << error.what() << "\n";
    return 1;
  } catch (const security::KeyingError& error) {
    errors << error.what() << "\n";
    return 1;
  } catch (const KeyFileError& error) {
    errors << error.what() << "\n";
    return 1;
  } catch (const std::system_error& error) {
    errors << error.what() << "\n";
    return 1;
  }
  if (!writeStandardOutput(result)) {
    errors << "Could not write to standard output.\n";
    return 1;
  }
  return 0;
}

} // namespace

int openEnvelopeCommand(std::ostream& errors, const std::string& dataKeyFile) {
  return run(errors, [&] {
    // The key file comes first, so one that cannot be used is reported without waiting for
    // standard input.
    const SecretBytes dataKey = readDataKeyFile(dataKeyFile);
    // The string read here is a temporary that lives to the end of the whole expression, so the
    // span over it stays valid during the call.
    return security::openEnvelope(asBytes(readStandardInput()), dataKey);
  });
}

int sealEnvelopeCommand(std::ostream& errors, const std::string& dataKeyFile,
                        const std::string& keyId) {
  return run(errors, [&] {
    // The id is converted before anything is read: if that throws, neither the key file nor
    // standard input has been touched.
    const security::KeyId id = security::keyIdFromText(keyId);
    const SecretBytes dataKey = readDataKeyFile(dataKeyFile);
    const auto envelope = security::sealEnvelope(readStandardInput(), dataKey, id);
    // The string serves only as a byte container here; zero bytes are kept because it is built
    // from the whole range.
    return std::string(envelope.begin(), envelope.end());
  });
}

void addEnvelopeCommands(CLI::App& app) {
  CLI::App* envelope =
      app.add_subcommand("envelope", "Seal and open finance envelopes (the encrypted document)");
  envelope->require_subcommand(1);

  // Parsing happens after this function has returned, so the strings the options write into are
  // kept alive by the callbacks. Both subcommands can share the key file string because exactly
  // one of them is accepted per run.
  auto dataKeyFile = std::make_shared<std::string>();
  auto keyId = std::make_shared<std::string>();
  CLI::App* open = envelope->add_subcommand(
      "open", "Read an envelope on standard input; write the document's text on standard output");
  open->add_option("--dek-file", *dataKeyFile, "File holding the data key as 64 hex digits")
      ->required();
  open->callback([dataKeyFile] {
    const int status = openEnvelopeCommand(std::cerr, *dataKeyFile);
    if (status != 0) throw CLI::RuntimeError(status);
  });

  CLI::App* seal = envelope->add_subcommand(
      "seal", "Read a document's text on standard input; write its envelope on standard output");
  seal->add_option("--dek-file", *dataKeyFile, "File holding the data key as 64 hex digits")
      ->required();
  seal->add_option("--key-id", *keyId, "The data key's id, a UUID")->required();
  seal->callback([dataKeyFile, keyId] {
    const int status = sealEnvelopeCommand(std::cerr, *dataKeyFile, *keyId);
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

} // namespace quorrel::cli
