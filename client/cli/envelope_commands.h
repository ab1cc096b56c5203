// `quorrel envelope ...`: sealing and opening finance envelopes between standard input and output.
#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addEnvelopeCommands(CLI::App& app);

// Both read all of standard input and take the data key from `dataKeyFile`: the 32 bytes written
// as 64 hexadecimal digits, surrounding white space allowed. On success the whole result is written
// to standard output and they return 0; on failure they write one line to `errors` (the
// envelope's own message), nothing to standard output, and return 1.
int openEnvelopeCommand(std::ostream& errors, const std::string& dataKeyFile);
int sealEnvelopeCommand(std::ostream& errors, const std::string& dataKeyFile,
                        const std::string& keyId);

} // namespace quorrel::cli
