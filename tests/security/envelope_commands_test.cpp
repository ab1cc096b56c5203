// `quorrel envelope seal` and `quorrel envelope open` as a script runs them.
#include "tests/support/run_quorrel.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

using quorrel::testing::CommandOutcome;
using Outcome = CommandOutcome;

// Runs the two envelope subcommands with key files on disk and the document or envelope on
// standard input, then checks exit status, output and error text. The first test feeds the sealed
// output straight back into the open command. The second seals once and reuses that envelope for
// failures that each need a different key file or argument. The fixture writes the good key file
// before each test.
void write(const std::string& path, const std::string& content) {
  // The unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
  // before a command reads it.
  std::ofstream(path, std::ios::binary) << content;
}

const std::string kDirectory = ::testing::TempDir();
// The process id keeps test processes that run at the same time from overwriting each other's key
// files. kDirectory must be defined above, since these constants are initialised in order.
const std::string kKeyFile = kDirectory + "envelope_key_" + std::to_string(getpid()) + ".hex";
const std::string kKeyId = "6f9619ff-8b86-4d01-b42d-00c04fc964ff";

Outcome runEnvelope(const std::string& arguments, const std::string& input) {
  return quorrel::testing::runQuorrel("envelope " + arguments, input);
}

class EnvelopeCommands : public ::testing::Test {
protected:
  void SetUp() override {
    // The spaces in front and the newline behind are deliberate: the command has to accept a key
    // file with whitespace around its 64 digits.
    write(kKeyFile, "  8f3a1c5e7b9d2f4061a3c5e7f9b1d3f52a4c6e8091b3d5f7193b5d7f9a1c3e5f\n");
  }
};

TEST_F(EnvelopeCommands, SealsAndOpensThroughStandardInputAndOutput) {
  const std::string text = R"({"version":3,"transactions":[{"payee":"Café Léa","amount":-12.5}]})";
  const Outcome sealed = runEnvelope("seal --dek-file " + kKeyFile + " --key-id " + kKeyId, text);
  ASSERT_EQ(sealed.status, 0) << sealed.err;
  EXPECT_EQ(sealed.err, "");
  // The magic is four characters and the fifth byte is the version, 1.
  EXPECT_EQ(sealed.out.substr(0, 5), "FEN1\x01");

  const Outcome opened = runEnvelope("open --dek-file " + kKeyFile, sealed.out);
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(opened.err, "");
  EXPECT_EQ(opened.out, text);
}

TEST_F(EnvelopeCommands, FailuresPrintOneLineAndWriteNothing) {
  const Outcome sealed = runEnvelope("seal --dek-file " + kKeyFile + " --key-id " + kKeyId, "{}");
  // Stops here if sealing failed, because two of the cases below need a real envelope to get past
  // the magic check.
  ASSERT_EQ(sealed.status, 0) << sealed.err;
  const std::string otherKeyFile =
      kDirectory + "envelope_other_key_" + std::to_string(getpid()) + ".hex";
  // Sixty-four digits pass the format check, so this key gets as far as decryption.
  write(otherKeyFile, std::string(64, '0'));
  const std::string shortKeyFile =
      kDirectory + "envelope_short_key_" + std::to_string(getpid()) + ".hex";
  // Sixty-two digits make 31 bytes, one too few.
  write(shortKeyFile, std::string(62, 'a'));
  const struct {
    std::string arguments;
    std::string input;
    std::string message;
  } cases[] = {
      {"open --dek-file " + otherKeyFile, sealed.out,
       "Decryption failed (wrong key or corrupted envelope).\n"},
      {"open --dek-file " + kKeyFile, "{}", "Not a finance envelope (bad magic).\n"},
      {"open --dek-file " + shortKeyFile, sealed.out,
       "The key file must hold the 32-byte data key as 64 hexadecimal digits.\n"},
      {"open --dek-file " + kDirectory + "no_such_key", sealed.out,
       "Cannot read the key file " + kDirectory + "no_such_key.\n"},
      {"seal --dek-file " + kKeyFile + " --key-id 1234", "{}", "Invalid UUID: 1234\n"},
  };
  for (const auto& each : cases) {
    const Outcome outcome = runEnvelope(each.arguments, each.input);
    EXPECT_EQ(outcome.status, 1) << each.arguments;
    // A failed command leaves standard output empty, so a script that redirects it gets no partial
    // document.
    EXPECT_EQ(outcome.out, "") << each.arguments;
    EXPECT_EQ(outcome.err, each.message) << each.arguments;
  }
}

} // namespace
