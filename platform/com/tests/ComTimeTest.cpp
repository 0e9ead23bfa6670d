/*
 * Checks that CoFileTimeNow takes its time from the installed clock and refuses a null pointer.
 */
#include <gtest/gtest.h>

#include "ComTime.h"
#include "PlatformTime.h"

namespace {

TEST(ComTimeTest, FileTimeNowReadsThePlatformClock) {
  plat::FakeClock clock;
  clock.SetSystemFileTime(0x01D9A1B2C3D4E5F6LL);
  plat::Clock* previous = plat::SetClockForTesting(&clock);
  FILETIME ft{};
  const HRESULT hr = CoFileTimeNow(&ft);
  // The fake lives in this stack frame, so it is uninstalled first.
  plat::SetClockForTesting(previous);
  EXPECT_EQ(S_OK, hr);
  EXPECT_EQ(0x01D9A1B2C3D4E5F6LL, plat::FileTimeToInt64(ft));
  EXPECT_EQ(E_INVALIDARG, CoFileTimeNow(nullptr));
}

}  // namespace
