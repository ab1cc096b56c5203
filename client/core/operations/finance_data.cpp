// Filling the household the views read from the working document.
#include "client/core/operations/finance_data.h"

#include "client/core/json_access.h"
#include "client/core/operations/person_settings.h"

namespace quorrel::operations {
// Gives views a shared, read-only look at a household document. toFinanceData fills an instance
// with the document and a settings view made for one person; the accessors then hand out
// references into those two, or shared empty values when a list or object is missing. The
// constructor creates an empty settings object, so settings() has something to return even without
// a document.
FinanceData::FinanceData() {
  auto settings = std::make_shared<json::Document>(rapidjson::kObjectType);
  settings_ = std::move(settings);
}

const json::Value& FinanceData::list(std::string_view name) const {
  if (!document_) return json::emptyArray();
  const json::Value* list = json::arrayMember(*document_, name);
  return list ? *list : json::emptyArray();
}

const json::Value& FinanceData::settings() const {
  return *settings_;
}

const json::Value& FinanceData::userState() const {
  if (!document_) return json::emptyObject();
  const json::Value* state = json::objectMember(*document_, "userState");
  return state ? *state : json::emptyObject();
}

FinanceData toFinanceData(std::shared_ptr<const json::Document> document,
                          std::string_view userKey) {
  FinanceData data;
  auto settings = std::make_shared<json::Document>(rapidjson::kObjectType);
  if (document) {
    // The view is built with the allocator of the document it is moved into, so its memory lives
    // as long as `settings`.
    json::Value view = viewSettingsFor(*document, userKey, settings->GetAllocator());
    static_cast<json::Value&>(*settings) = std::move(view);
  }
  data.settings_ = std::move(settings);
  data.document_ = std::move(document);
  return data;
}

} // namespace quorrel::operations
