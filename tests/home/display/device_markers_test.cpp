// The device markers: the digest's last day and the cloud-sync disclosures seen.
#include "client/home/display/device_markers.h"
#include "display_test_support.h"

#include <gtest/gtest.h>

namespace quorrel::display {
namespace {

class DeviceMarkersTest : public testing::DisplayStorageTest {};

// With nothing stored the setting's day is returned, and with an empty setting the stored day.
// When both exist the later wins: a stored 10 December beats 1 December but yields to the 11th.
TEST_F(DeviceMarkersTest, TheDigestDayIsTheLaterOfDeviceAndSetting) {
  DeviceMarkers markers(local());
  EXPECT_EQ(markers.digestLastShown(), "");
  EXPECT_EQ(markers.digestLastShownFor("2026-12-01"), "2026-12-01");
  markers.markDigestShown("2026-12-10");
  EXPECT_EQ(local().get("digest:lastShown"), "2026-12-10");
  EXPECT_EQ(markers.digestLastShownFor("2026-12-01"), "2026-12-10");
  EXPECT_EQ(markers.digestLastShownFor("2026-12-11"), "2026-12-11");
  EXPECT_EQ(markers.digestLastShownFor(""), "2026-12-10");
}

TEST_F(DeviceMarkersTest, DisclosuresAreSeenPerKeyAndStored) {
  DeviceMarkers markers(local());
  EXPECT_FALSE(markers.cloudDisclosureSeen("acct-1"));
  markers.markCloudDisclosureSeen("acct-1");
  EXPECT_TRUE(markers.cloudDisclosureSeen("acct-1"));
  EXPECT_FALSE(markers.cloudDisclosureSeen("acct-2"));
  EXPECT_EQ(local().get("cloud:disclosureSeen:v2:acct-1"), "true");
  // A fresh object has no memory of the earlier call, so this answer can only come from storage.
  EXPECT_TRUE(DeviceMarkers(local()).cloudDisclosureSeen("acct-1"));
}

// The two markers differ when storage fails. A disclosure seen is also remembered in the object,
// so it stays hidden. The digest day is not: after marking 10 December, the setting's 1 December
// is still returned.
TEST_F(DeviceMarkersTest, AFailingStorageStillHidesADisclosureSeenThisRun) {
  DeviceMarkers markers(local());
  breakLocalStorage();
  EXPECT_FALSE(markers.cloudDisclosureSeen("acct-1"));
  markers.markCloudDisclosureSeen("acct-1");
  EXPECT_TRUE(markers.cloudDisclosureSeen("acct-1"));
  markers.markDigestShown("2026-12-10");
  EXPECT_EQ(markers.digestLastShownFor("2026-12-01"), "2026-12-01");
}

} // namespace
} // namespace quorrel::display
