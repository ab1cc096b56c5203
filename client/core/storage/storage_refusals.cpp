// The wording of device storage's refusals.
#include "client/core/storage/storage_refusals.h"

#include <string>

namespace quorrel::storage {

// Composes the StorageError for three refusals, each text built around the path it concerns and
// tagged with a StorageFailure of Damaged or ReadOnly. The errors are returned and not thrown, so
// raising one is left to the caller.
StorageError damagedHousehold(const std::filesystem::path& file, std::string_view detail,
                              int resultCode) {
  std::string message = "The household file " + file.string() + " is damaged";
  // An empty detail leaves out the parentheses too, so the sentence still reads "is damaged and
  // was left untouched".
  if (!detail.empty()) message += " (" + std::string(detail) + ")";
  message += " and was left untouched. Restore your data from an export, or move the file away "
             "to start a new household.";
  return StorageError(message, resultCode, StorageFailure::Damaged);
}

StorageError readOnlyHousehold(const std::filesystem::path& directory, int resultCode) {
  return StorageError("The household in " + directory.string() +
                          " is read-only here, so nothing can be changed. Open it where you may "
                          "write to it, or copy the folder to one of your own.",
                      resultCode, StorageFailure::ReadOnly);
}

// Shares StorageFailure::ReadOnly with readOnlyHousehold and always carries result code 0, so the
// failure kind alone does not tell the two apart.
StorageError noHouseholdInReadOnlyDirectory(const std::filesystem::path& directory) {
  return StorageError("The data directory " + directory.string() +
                          " is read-only here and holds no household, so none can be started in "
                          "it. Choose a directory you may write to.",
                      0, StorageFailure::ReadOnly);
}

} // namespace quorrel::storage
