// Standard input and output of the headless commands, read and written in large blocks: a
// household's document or a batch of entries is megabytes of text.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::cli {

// Everything on standard input up to its end. Throws std::system_error when it cannot be read.
std::string readStandardInput();

// Writes all of `text` to standard output; false when it could not be written (a closed pipe, a
// full disk).
bool writeStandardOutput(std::string_view text);

// The argument as given, or standard input when it is "-".
std::string argumentOrStandardInput(const std::string& argument);

} // namespace quorrel::cli
