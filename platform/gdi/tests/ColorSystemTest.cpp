/*
 * Checks that default colour profiles are kept per scope and type, and that a user lookup falls
 * back to the machine's default.
 */
#include <gtest/gtest.h>

#include <string>

#include "ColorSystem.h"
#include "LastError.h"

namespace {

TEST(ColorSystemTest, DefaultsPerScopeWithTheMachinesBehindTheUsers) {
  const auto kUser = WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER, kMachine = WCS_PROFILE_MANAGEMENT_SCOPE_SYSTEM_WIDE;
  DWORD cb = 0;
  // Needs a start with no default for this device in either scope.
  EXPECT_FALSE(WcsGetDefaultColorProfileSize(kUser, u"Dev", CPT_ICC, CPST_NONE, 0, &cb));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  ASSERT_TRUE(WcsSetDefaultColorProfile(kMachine, u"Dev", CPT_ICC, CPST_NONE, 0, u"sRGB.icm"));
  ASSERT_TRUE(WcsGetDefaultColorProfileSize(kUser, u"Dev", CPT_ICC, CPST_NONE, 0, &cb));
  // Sizes are in bytes with the terminator: (8 + 1) characters of 2 bytes make 18.
  EXPECT_EQ(18u, cb);
  WCHAR awc[16];
  // 16 bytes would hold the 8 characters but not the terminator.
  EXPECT_FALSE(WcsGetDefaultColorProfile(kUser, u"Dev", CPT_ICC, CPST_NONE, 0, 16, awc));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  ASSERT_TRUE(WcsGetDefaultColorProfile(kUser, u"Dev", CPT_ICC, CPST_NONE, 0, sizeof awc, awc));
  EXPECT_EQ(u"sRGB.icm", std::u16string(awc));
  ASSERT_TRUE(WcsSetDefaultColorProfile(kUser, u"Dev", CPT_ICC, CPST_NONE, 0, u"u.icm"));
  ASSERT_TRUE(WcsGetDefaultColorProfile(kUser, u"Dev", CPT_ICC, CPST_NONE, 0, sizeof awc, awc));
  EXPECT_EQ(u"u.icm", std::u16string(awc));
  // The user's own default hides the machine's without replacing it.
  ASSERT_TRUE(WcsGetDefaultColorProfile(kMachine, u"Dev", CPT_ICC, CPST_NONE, 0, sizeof awc, awc));
  EXPECT_EQ(u"sRGB.icm", std::u16string(awc));
  EXPECT_FALSE(WcsGetDefaultColorProfile(kMachine, u"Dev", CPT_DMP, CPST_NONE, 0, sizeof awc, awc));
  // A null name removes a default. Both must go, since a remaining machine default would still
  // answer the user's lookup.
  WcsSetDefaultColorProfile(kUser, u"Dev", CPT_ICC, CPST_NONE, 0, nullptr);
  WcsSetDefaultColorProfile(kMachine, u"Dev", CPT_ICC, CPST_NONE, 0, nullptr);
  EXPECT_FALSE(WcsGetDefaultColorProfileSize(kUser, u"Dev", CPT_ICC, CPST_NONE, 0, &cb));
}

}  // namespace
