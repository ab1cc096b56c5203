// The local person's set-up flags, in userState or settings.
#include "client/core/storage/local_person_setup.h"

#include "client/core/document.h"
#include "client/core/json_access.h"

namespace quorrel::storage {

// Chooses one object to hold the flags, creates it when it is missing, records which top-level
// member was touched, and then sets the three flags there.
void finishSetupForLocalPerson(json::Document& document, TouchedRecords& touched) {
  auto& allocator = document.GetAllocator();
  json::Value* target = nullptr;
  if (json::Value* userState = json::objectMember(document, "userState");
      userState && userState->MemberCount() > 0) {
    if (!json::objectMember(*userState, LOCAL_USER_KEY))
      json::setMember(*userState, LOCAL_USER_KEY, json::Value(rapidjson::kObjectType), allocator);
    // Looked up only after the insertion above, because adding a member to a RapidJSON object can
    // move its members and leave an earlier pointer dangling.
    target = json::member(*userState, LOCAL_USER_KEY);
    touched.member("userState");
  } else {
    if (!json::objectMember(document, "settings"))
      json::setMember(document, "settings", json::Value(rapidjson::kObjectType), allocator);
    target = json::member(document, "settings");
    touched.member("settings");
  }
  for (const char* flag : {"setupComplete", "themeChosen", "walkthroughSeen"})
    json::setMemberBool(*target, flag, true, allocator);
}

} // namespace quorrel::storage
