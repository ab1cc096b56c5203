// The data tools as the settings page offers them.
#include "client/home/settings/data_group.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/operation_limits.h"
#include "client/core/operations/shared_household.h"
#include "client/home/settings/data/backup_restore.h"
#include "client/home/settings/data/household_export.h"
#include "client/home/settings/data/transactions_csv.h"
#include "client/home/settings/preferences_form.h"
#include "client/platform/export_files.h"
#include "client/web/template_renderer.h"

#include <cstdlib>
#include <exception>

namespace quorrel::settings {
namespace {

// Draws the data tools of the settings page and carries out their actions. A post is routed by its
// action name: the exports build their text, save it to the download folder and answer with the
// group drawn anew, while the restore steps answer with JSON for the page to read. Toasts travel
// beside either kind of answer. The household is fetched afresh from the request's services for
// each drawing and export, so a drawing made after a change can show it.
constexpr std::string_view kTemplate = "home/settings/data_group.html";

web::Html draw(const web::PageRequest& request) {
  const operations::FinanceData household = request.services.household.data();
  web::ViewData data;
  data.set("restoreLimit", std::to_string(operations::kUploadBytesLimit));
  // This is a view into the household's settings, which is why the household is held in a local
  // until the end of the function.
  const std::string_view exported = json::stringMember(household.settings(), "lastExportedOn");
  if (!exported.empty()) data.set("lastExportedOn", exported);
  return request.services.templates.render(kTemplate, data);
}

web::ToastTone toneOf(platform::ToastKind kind) {
  return kind == platform::ToastKind::Error ? web::ToastTone::Error : web::ToastTone::Info;
}

// Saves the file in the download folder. No signed-in session exists in this edition, so the
// owner check before an export has nothing to ask.
platform::ExportResult saveExportFile(std::string_view text, std::string_view fileName) {
  std::filesystem::path folder;
  // A folder that cannot be determined becomes a failed result with its own toast, so callers
  // handle it just like a failed save.
  try {
    folder = platform::downloadFolder(nullptr);
  } catch (const std::exception&) {
    return {platform::ExportOutcome::Failed,
            platform::Toast{platform::ToastKind::Error,
                            "Could not save " + std::string(fileName) + ". Try again."},
            {}};
  }
  return platform::saveTextFile(folder, text, fileName);
}

// Draws the group when called, so anything the drawing should show must be stored beforehand.
// Every outcome but Saved marks the answer as refused, whether or not there is a toast.
GroupAnswer exported(const web::PageRequest& request, const platform::ExportResult& result) {
  GroupAnswer answer;
  answer.content = draw(request);
  answer.refused = result.outcome != platform::ExportOutcome::Saved;
  if (result.toast) answer.toast = web::Toast{toneOf(result.toast->kind), result.toast->text};
  return answer;
}

GroupAnswer exportJson(operations::Mutations& mutations, const web::PageRequest& request) {
  const platform::ExportResult result = saveExportFile(
      household_data::exportJsonText(request.services.household.data(), nowTimestamp()),
      household_data::kExportFileName);
  // Noted only after a successful save and before exported() redraws the group, so the new date
  // can appear at once. The file was built earlier and therefore still holds the previous
  // lastExportedOn.
  if (result.outcome == platform::ExportOutcome::Saved) {
    // The reminder to export looks at this date; a failure to note it loses nothing exported.
    json::Document patch(rapidjson::kObjectType);
    json::setMember(patch, "lastExportedOn", localToday(), patch.GetAllocator());
    mutations.postMutation("/api/settings", patch);
  }
  return exported(request, result);
}

GroupAnswer exportCsv(const web::PageRequest& request) {
  // The first ten characters of the timestamp are its date part, year to day. Unlike the JSON
  // export, this one leaves lastExportedOn alone.
  const std::string utcDate = nowTimestamp().substr(0, 10);
  return exported(request,
                  saveExportFile(household_data::transactionsCsv(request.services.household.data()),
                                 household_data::transactionsCsvFileName(utcDate)));
}

// The status is 200 for refusals too; the page learns the result from the body's "ok" or
// "restored" member.
GroupAnswer jsonAnswer(const json::Value& body, std::optional<web::Toast> toast) {
  GroupAnswer answer;
  answer.answer = web::jsonResponse(200, json::stringify(body));
  answer.toast = std::move(toast);
  return answer;
}

// Whether the chosen file may be offered for restoring: its size, then whether it is JSON.
GroupAnswer checkRestore(const web::PageRequest& request, const web::Parameters& form) {
  std::optional<std::string> refusal;
  // With a "bytes" field only the size is judged, so the page can ask before sending the file:
  // 20,971,520 passes and one byte more is refused. Without the field, the request body is taken
  // as the backup's text and gets both checks.
  if (const auto bytes = lastValue(form, "bytes"))
    refusal = household_data::backupSizeRefusal(
        static_cast<std::size_t>(std::strtoull(std::string(*bytes).c_str(), nullptr, 10)));
  else
    refusal = household_data::backupFileRefusal(request.request.body);
  json::Document body(rapidjson::kObjectType);
  json::setMemberBool(body, "ok", !refusal, body.GetAllocator());
  if (refusal) json::setMember(body, "error", *refusal, body.GetAllocator());
  return jsonAnswer(body, std::nullopt);
}

// Does not rely on an earlier restore-check, because restoreBackupText repeats the size and JSON
// checks itself. The body and the toast carry the same message.
GroupAnswer restore(operations::Mutations& mutations, const web::PageRequest& request) {
  const household_data::RestoreOutcome outcome =
      household_data::restoreBackupText(mutations, request.request.body);
  json::Document body(rapidjson::kObjectType);
  json::setMemberBool(body, "restored", outcome.restored, body.GetAllocator());
  json::setMember(body, "message", outcome.message, body.GetAllocator());
  return jsonAnswer(body,
                    web::Toast{outcome.restored ? web::ToastTone::Success : web::ToastTone::Error,
                               outcome.message});
}

GroupAnswer post(operations::Mutations& mutations, const web::PageRequest& request,
                 const web::Parameters& form) {
  // The form's action wins over the one in the address. The address is needed when the request
  // body is the backup itself and leaves no room for form fields.
  const std::string_view action =
      lastValue(form, "action").value_or(request.request.parameter("action").value_or(""));
  if (action == "export-json") return exportJson(mutations, request);
  if (action == "export-csv") return exportCsv(request);
  if (action == "restore-check") return checkRestore(request, form);
  if (action == "restore") return restore(mutations, request);
  // An unknown or absent action changes nothing and just draws the group.
  return {draw(request)};
}

} // namespace

SettingsGroupHandler dataGroup(operations::Mutations& mutations) {
  return {[](const web::PageRequest& request) { return draw(request); },
          [&mutations](const web::PageRequest& request, const web::Parameters& form) {
            return post(mutations, request, form);
          }};
}

} // namespace quorrel::settings
