// A device storage of its own for each display test, and a way to make its local storage fail.
#pragma once

#include "client/core/storage/device_storage.h"
#include "tests/core/storage/storage_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::display::testing {

class DisplayStorageTest : public storage::testing::StorageTest {
protected:
  storage::LocalStorage& local() { return storage_.localStorage(); }
  // From here on every read and write of local storage fails.
  void breakLocalStorage() { runSql("DROP TABLE local_storage"); }

  storage::DeviceStorage storage_{dataDirectory()};
};

} // namespace quorrel::display::testing
