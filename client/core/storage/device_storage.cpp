// Opening device storage in its data directory.
#include "client/core/storage/device_storage.h"

#include "client/core/storage/data_directory.h"

namespace quorrel::storage {
namespace {

std::filesystem::path databaseIn(const std::filesystem::path& dataDirectory) {
  prepareDataDirectory(dataDirectory);
  return dataDirectory / DeviceStorage::kDatabaseFileName;
}

} // namespace

DeviceStorage::DeviceStorage(const std::filesystem::path& dataDirectory, StorageOptions options)
    : databaseFile_(databaseIn(dataDirectory)),
      connection_(openHouseholdFile(databaseFile_, options.access, options.busyTimeout)),
      documents_(connection_), objects_(connection_), localStorage_(connection_),
      attachments_(connection_) {
  // Reading the household back is what proves it whole; it also fills the store's memory, so
  // the first load costs nothing more.
  documents_.readAtOpen();
  connection_.finishOpening(options.busyTimeout);
}

} // namespace quorrel::storage
