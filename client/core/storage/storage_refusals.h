// The refusals device storage explains to the person: a damaged household file and a household
// that can only be read here. Each is one line naming the place and what to do.
#pragma once

#include "client/core/storage/storage_error.h"

#include <filesystem>
#include <string_view>

namespace quorrel::storage {

// "The household file … is damaged (detail) and was left untouched. …"
StorageError damagedHousehold(const std::filesystem::path& file, std::string_view detail,
                              int resultCode = 0);

// "The household in … is read-only here, so nothing can be changed. …"
StorageError readOnlyHousehold(const std::filesystem::path& directory, int resultCode = 0);

// A data directory without a household that cannot be written, so none can be started in it.
StorageError noHouseholdInReadOnlyDirectory(const std::filesystem::path& directory);

} // namespace quorrel::storage
