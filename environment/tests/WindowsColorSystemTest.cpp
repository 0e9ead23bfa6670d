/*
 * Sets default colour profiles for a test printer through the spooler and colour interfaces, and
 * checks which name WindowsColorSystem reports when made from a handle or from a printer name. The
 * defaults outlast a single call, so the fixture resets them after the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "ColorSystem.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "WindowsColorSystem.h"

namespace {

using regkeytest::Str;

class WindowsColorSystemTest : public regkeytest::RegistryKeyTest {
 protected:
  void TearDown() override {
    // A null profile name goes to both scopes, so neither setting carries over into another test.
    for (auto scope : {WCS_PROFILE_MANAGEMENT_SCOPE_SYSTEM_WIDE, WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER})
      WcsSetDefaultColorProfile(scope, u"Colour Printer", CPT_ICC, CPST_PERCEPTUAL, 0, nullptr);
    RegistryKeyTest::TearDown();
  }
};

TEST_F(WindowsColorSystemTest, NamesTheDefaultProfileOrNothing) {
  HANDLE h = ordantest::AddTestPrinter(u"Colour Printer");
  ASSERT_NE(nullptr, h);
  WindowsColorSystem oByHandle(h);
  WindowsColorSystem oByName(CXString(u"Colour Printer"));
  EXPECT_EQ(u"", Str(oByHandle.GetDefaultColorProfile(CPT_ICC, CPST_PERCEPTUAL, 0)));

  ASSERT_TRUE(WcsSetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE_SYSTEM_WIDE, u"Colour Printer", CPT_ICC,
                                        CPST_PERCEPTUAL, 0, u"Machine.icm"));
  EXPECT_EQ(u"Machine.icm", Str(oByHandle.GetDefaultColorProfile(CPT_ICC, CPST_PERCEPTUAL, 0)));
  ASSERT_TRUE(WcsSetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER, u"Colour Printer", CPT_ICC,
                                        CPST_PERCEPTUAL, 0, u"Mine \u00e9.icm"));
  // The user's own default takes precedence over the machine-wide one, which can still be read by
  // asking for its scope.
  EXPECT_EQ(u"Mine \u00e9.icm", Str(oByName.GetDefaultColorProfile(CPT_ICC, CPST_PERCEPTUAL, 0)));
  EXPECT_EQ(u"Machine.icm", Str(oByName.WindowsColorSystemGetDefaultColorProfile(
                                WCS_PROFILE_MANAGEMENT_SCOPE_SYSTEM_WIDE, u"Colour Printer", CPT_ICC, CPST_PERCEPTUAL, 0)));
  // A default set for one rendering intent does not answer for another.
  EXPECT_EQ(u"", Str(oByName.GetDefaultColorProfile(CPT_ICC, CPST_SATURATION, 0)));
  EXPECT_TRUE(WindowsColorSystem::IsWcsSupported());
  ClosePrinter(h);
}

}  // namespace
