/*
 * Checks VerifyDotNet against registry keys that the tests write themselves: which releases count
 * as installed, how a stored build number compares with a minimum, and whether some installed
 * version reaches a requested one. The helpers write below HKEY_LOCAL_MACHINE, and the fixture
 * class comes from the debug configuration test support. The release test also varies the runtime
 * version, because the same keys give different answers for different runtimes. Two tests
 * overwrite the same value between checks, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "CXString.h"
#include "Registry.h"
#include "VerifyDotNet.h"

namespace {

// A machine whose runtime loader reports the given newest runtime.
class MachineWithRuntime : public VerifyDotNet {
 public:
  // The assignment runs after the base constructor, so the given version replaces whatever the
  // base class put there.
  explicit MachineWithRuntime(const char16_t* version) { m_csRuntimeVersion = CXString(version); }
};

// RegCreateKeyExW opens the key if it already exists, so a repeated call overwrites the value. A
// failed ASSERT_EQ returns from this helper only; the calling test carries on.
void SetDword(const std::u16string& key, const char16_t* name, DWORD value) {
  HKEY h = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
      ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
  RegCloseKey(h);
}

void SetText(const std::u16string& key, const char16_t* name, const std::u16string& text) {
  HKEY h = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
      ERROR_SUCCESS);
  // The size is in bytes and includes the terminating null: "9.9" gives (3 + 1) * 2 = 8, and an
  // empty text still stores 2 bytes.
  ASSERT_EQ(RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           DWORD((text.size() + 1) * 2)),
            ERROR_SUCCESS);
  RegCloseKey(h);
}

const std::u16string kNdp = u"Software\\Microsoft\\NET Framework Setup\\NDP";

// The flag's name is a parameter because v3.0\Setup uses InstallSuccess where the other keys use
// Install. An empty version leaves Version unwritten, as for v1.1.4322.
void InstallRelease(const std::u16string& subKey, const char16_t* installValue,
                    const std::u16string& version) {
  SetDword(kNdp + u"\\" + subKey, installValue, 1);
  if (!version.empty()) SetText(kNdp + u"\\" + subKey, u"Version", version);
}

class VerifyDotNetTest : public dbgtest::FreshRootTest {};

}  // namespace

TEST_F(VerifyDotNetTest, ReleasesFromTheSetupKeysAndTheRuntime) {
  InstallRelease(u"v1.1.4322", u"Install", u"");
  InstallRelease(u"v2.0.50727", u"Install", u"2.0.50727.4927");
  InstallRelease(u"v3.0\\Setup", u"InstallSuccess", u"3.0.4506.26");
  InstallRelease(u"v3.5", u"Install", u"3.5.21022.8");
  InstallRelease(u"v4\\Client", u"Install", u"4.0.30319");
  InstallRelease(u"v4\\Full", u"Install", u"4.0.30319");
  // Release 1.0 is recorded differently: a text value under the Policy key, not a DWORD flag under
  // NDP.
  SetText(u"Software\\Microsoft\\.NETFramework\\Policy\\v1.0", u"3705", u"3321-3705");

  // No runtime loader on this machine: the runtime-matched releases are absent.
  VerifyDotNet none;
  EXPECT_FALSE(none.IsNetfx10Installed());
  EXPECT_FALSE(none.IsNetfx11Installed());
  EXPECT_FALSE(none.IsNetfx20Installed());
  EXPECT_FALSE(none.IsNetfx30Installed());
  EXPECT_FALSE(none.IsNetfx35Installed());
  EXPECT_FALSE(none.IsNetfx40ClientInstalled());
  EXPECT_FALSE(none.IsNetfx40FullInstalled());

  // The one runtime v2.0.50727 vouches for 2.0, 3.0 and 3.5 together. Releases 1.1 and 4.0 are
  // refused although their keys are present too.
  MachineWithRuntime v2(u"v2.0.50727");
  EXPECT_TRUE(v2.IsNetfx20Installed());
  EXPECT_TRUE(v2.IsNetfx30Installed());
  EXPECT_TRUE(v2.IsNetfx35Installed());
  EXPECT_FALSE(v2.IsNetfx11Installed());
  EXPECT_FALSE(v2.IsNetfx40FullInstalled());

  MachineWithRuntime v4(u"v4.0.30319");
  EXPECT_TRUE(v4.IsNetfx40ClientInstalled());
  EXPECT_TRUE(v4.IsNetfx40FullInstalled());
  EXPECT_FALSE(v4.IsNetfx20Installed());  // only the newest runtime is reported

  EXPECT_TRUE(MachineWithRuntime(u"v1.0.3705").IsNetfx10Installed());
  EXPECT_TRUE(MachineWithRuntime(u"v1.1.4322").IsNetfx11Installed());
  EXPECT_FALSE(MachineWithRuntime(u"V1.1.4322").IsNetfx11Installed());  // compared case-sensitively
}

// The minimum is 3.0.4506.26 and the leftmost differing part decides: "3.1" passes on its minor
// number without any build, while "2.9.9999.99" fails on its major number however high the rest
// is.
TEST_F(VerifyDotNetTest, BuildNumberChecks) {
  const std::u16string key = u"Software\\Tests\\Version";
  const struct {
    const char16_t* stored;
    bool passes;
  } cases[] = {
      {u"3.0.4506.26", true}, {u"3.0.4506.25", false}, {u"3.0.4507", true},  {u"", false},
      {u"4", true},           {u"3.1", true},          {u"3.0.x.99", false}, {u"3.0.4506.26.1", true},
      {u"2.9.9999.99", false}};
  VerifyDotNet verify;
  for (const auto& c : cases) {
    SetText(key, u"Version", c.stored);
    EXPECT_EQ(verify.CheckNetfxBuildNumber(CXString(key.c_str()), CXString(u"Version"), 3, 0, 4506, 26),
              c.passes)
        << std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored));
  }
  EXPECT_FALSE(
      verify.CheckNetfxBuildNumber(CXString(u"Software\\Tests\\Missing"), CXString(u"Version"), 0, 0, 0, 0));
}

TEST_F(VerifyDotNetTest, VersionOrLater) {
  VerifyDotNet verify;
  // Has to run before the first InstallRelease, while the setup keys are still absent.
  EXPECT_FALSE(verify.IsNetFxVersionOrLaterInstalled(CXString(u"2.0")));  // no setup keys at all
  InstallRelease(u"v4\\Full", u"Install", u"4.5.51209");
  // If this key counted despite its flag of 0, version 9.9 would make the "4.6" and "4.5.51210"
  // cases below pass.
  SetDword(kNdp + u"\\v4\\Client", u"Install", 0);
  SetText(kNdp + u"\\v4\\Client", u"Version", u"9.9");  // not installed: never looked at
  // If this key counted, its 99.0 would satisfy even the "10.0" case.
  SetDword(kNdp + u"\\CDF", u"Install", 1);             // not a version key
  SetText(kNdp + u"\\CDF", u"Version", u"99.0");
  // Measured against the installed 4.5.51209. "10.0" must fail by number, although as text it
  // would sort before "4.5". "4.0.30319.1" fails although 4.0 is lower, because a request with
  // three dots is not compared by order.
  const struct {
    const char16_t* required;
    bool installed;
  } cases[] = {{u"4.5", true},          {u"4.6", false},       {u"4", true},
               {u"4.5.50709", true},    {u"4.5.51210", false}, {u"4.0.30319", true},
               {u"4.0.30319.1", false}, {u"4.5.51209", true},  {u"10.0", false},
               {u"3.5", true}};
  for (const auto& c : cases)
    EXPECT_EQ(verify.IsNetFxVersionOrLaterInstalled(CXString(c.required)), c.installed)
        << std::string(c.required, c.required + std::char_traits<char16_t>::length(c.required));

  // Installed as "4.5" only: the build counts as 0.
  SetText(kNdp + u"\\v4\\Full", u"Version", u"4.5");
  EXPECT_FALSE(verify.IsNetFxVersionOrLaterInstalled(CXString(u"4.5.50709")));
  // Three dots: only an exact (case-insensitive) match passes.
  SetText(kNdp + u"\\v4\\Full", u"Version", u"4.0.30319.1");
  // The same request failed in the table above, while 4.5.51209 was stored.
  EXPECT_TRUE(verify.IsNetFxVersionOrLaterInstalled(CXString(u"4.0.30319.1")));
}
