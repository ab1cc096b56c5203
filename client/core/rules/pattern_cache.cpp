// A bounded, thread-safe cache of compiled patterns.
#include "client/core/rules/pattern_cache.h"

#include "client/core/rules/pattern_options.h"

#include <mutex>
#include <re2/re2.h>
#include <string>
#include <unordered_map>

namespace quorrel {
namespace {

// Far above the number of rules a household keeps; reached only by a stream of distinct
// patterns, which then start a fresh cache instead of growing without end.
constexpr std::size_t kMaxPatterns = 256;
// Patterns that fail are remembered too, as nullptr, so a broken rule costs one attempt.
struct Cache {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const re2::RE2>> patterns;
};

Cache& cache() {
  static Cache instance;
  return instance;
}

std::shared_ptr<const re2::RE2> compile(std::string_view pattern) {
  auto compiled = std::make_shared<const re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()),
                                                   rulePatternOptions());
  return compiled->ok() ? compiled : nullptr;
}

} // namespace

std::shared_ptr<const re2::RE2> compiledPattern(std::string_view pattern) {
  Cache& shared = cache();
  const std::string key(pattern);
  {
    const std::lock_guard lock(shared.mutex);
    if (auto found = shared.patterns.find(key); found != shared.patterns.end())
      return found->second;
  }
  // Compiled outside the lock: a large pattern must not hold up other threads.
  std::shared_ptr<const re2::RE2> compiled = compile(pattern);
  const std::lock_guard lock(shared.mutex);
  if (shared.patterns.size() >= kMaxPatterns) shared.patterns.clear();
  shared.patterns.emplace(key, compiled);
  return compiled;
}

} // namespace quorrel
