// What `quorrel op --help` lists: every resource, its operations and a payload to start from.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorrel::cli {

struct ResourceEntry {
  std::string_view resource;
  std::string_view operations; // the values of `op`, or what the payload holds when it takes none
  std::string_view example;    // a payload that works on a household that has been set up
};

// The thirteen resources, in the order the dispatcher lists them.
std::span<const ResourceEntry> operationCatalogue();

// The catalogue as the help text shows it.
std::string operationCatalogueText();

} // namespace quorrel::cli
