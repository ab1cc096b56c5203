// The restore's checks and its summary line.
#include "client/home/settings/data/backup_restore.h"

#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/operation_limits.h"

namespace quorrel::household_data {
namespace {

// The failure of an operation that was not refused but went wrong: it carries no message of
// its own, so the page says the restore did not happen.
constexpr std::string_view kNoMessage = "Something went wrong.";

std::string counted(double count, std::string_view one, std::string_view many) {
  return json::numberToString(count) + " " + std::string(count == 1 ? one : many);
}

double countOf(const json::Value& result, std::string_view key) {
  return json::numberMember(result, key).value_or(0);
}

} // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

std::optional<std::string> backupSizeRefusal(std::size_t bytes) {
  if (bytes <= operations::kUploadBytesLimit) return std::nullopt;
  return operations::sizeMessage("backup", bytes, operations::kUploadBytesLimit) +
         " Remove some data and export again.";
}

std::optional<std::string> backupFileRefusal(std::string_view text) {
  text = withoutByteOrderMark(text);
  if (auto tooLarge = backupSizeRefusal(text.size())) return tooLarge;
  try {
    json::parse(text);
  } catch (const json::ParseError&) {
    return std::string(kNotJsonMessage);
  }
  return std::nullopt;
}

RestoreOutcome restoreBackupText(operations::Mutations& mutations, std::string_view text) {
  text = withoutByteOrderMark(text);
  if (auto tooLarge = backupSizeRefusal(text.size())) return {false, std::move(*tooLarge)};
  json::Document backup;
  try {
    backup = json::parse(text);
  } catch (const json::ParseError&) {
    return {false, std::string(kNotJsonMessage)};
  }

  // The payload refers to the backup's own memory rather than copying megabytes of it; the
  // backup outlives the payload.
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  payload.AddMember("op", "restore", allocator);
  payload.AddMember("export", static_cast<json::Value&>(backup), allocator);
  const operations::MutationOutcome outcome = mutations.postMutation("/api/data", payload);
  if (!outcome.ok) {
    if (outcome.error.message.empty() || outcome.error.message == kNoMessage)
      return {false, std::string(kRestoreFailedMessage)};
    return {false, outcome.error.message};
  }
  return {
      true,
      "Restored " + counted(countOf(outcome.result, "accounts"), "account", "accounts") + " and " +
          counted(countOf(outcome.result, "transactions"), "transaction", "transactions") + "."};
}

} // namespace quorrel::household_data
