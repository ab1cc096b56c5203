// Saved column layouts (`settings.importProfiles`): a CSV layout the household imported before,
// found again by its header fingerprint.
#pragma once

#include "client/core/json.h"
#include "client/money/import/column_mapping.h"

#include <string>
#include <string_view>

namespace quorrel::statement {

// The first saved profile of format `csv` with that fingerprint; nullptr for none.
const json::Value* findProfile(const json::Value& settings, std::string_view fingerprint);

// The mapping a profile saved; its delimiter and decimal mark when it has them, else `found`'s
// (what the file shows). The currency is the profile's, else `currency`.
ColumnMapping mappingFromProfile(const json::Value& profile, const ColumnMapping& found,
                                 std::string_view currency);

// A profile for the mapping, in the field order of saved profiles.
json::Value makeProfile(const ColumnMapping& mapping, std::string_view id, std::string_view name,
                        std::string_view fingerprint, std::string_view accountId,
                        json::Allocator& allocator);

// The saved list with `profile` replacing the one of the same fingerprint (or appended).
json::Value profilesWith(const json::Value& settings, const json::Value& profile,
                         json::Allocator& allocator);

} // namespace quorrel::statement
