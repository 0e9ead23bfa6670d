// The default settings as a container: which settings object a kind names,
// the active kind, and the kinds' debug names.
#include <gtest/gtest.h>

#include "DefaultSettings.h"
#include "RecordedReports.h"

using namespace recordedreports;

namespace {

class DefaultSettingsTest : public RecordingTest {
 protected:
  // Stand-ins for the four settings objects: only their addresses are compared.
  alignas(16) unsigned char m_aStorage[4][16] = {};
  Settings& At(int i) { return *reinterpret_cast<Settings*>(m_aStorage[i]); }
  DefaultSettings m_oDefaults{At(0), At(1), At(2), At(3)};
};

TEST_F(DefaultSettingsTest, EachKindNamesItsSettingsAndActiveNamesTheStandardDefaultsAtFirst) {
  struct Case {
    int32_t iKind;
    int iExpected;
    size_t uiReports;
  };
  const Case cases[] = {
      {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}, {5, 0, 1},
      {-1, 0, 1},
  };
  EXPECT_EQ(m_oDefaults.GetCurrentDefaultSettings(), DefaultSettings::DEFAULT_SETTINGS_STANDARD);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iKind);
    ClearReports();
    const DefaultSettings& kro = m_oDefaults;
    EXPECT_EQ(&m_oDefaults.GetSettings(static_cast<DefaultSettings::DefaultSettingsEnum>(c.iKind)), &At(c.iExpected));
    EXPECT_EQ(&kro.GetSettings(static_cast<DefaultSettings::DefaultSettingsEnum>(c.iKind)), &At(c.iExpected));
    EXPECT_EQ(CountReports(u"Unrecognized DefaultSettingsType"), 2 * c.uiReports);
  }
}

TEST_F(DefaultSettingsTest, DebugNames) {
  const std::pair<int32_t, const char16_t*> cases[] = {
      {0, u"DEFAULT_SETTINGS_ACTIVE"},       {1, u"DEFAULT_SETTINGS_STANDARD"}, {2, u"DEFAULT_SETTINGS_OVERRIDDEN"},
      {3, u"DEFAULT_SETTINGS_SUPPLEMENTAL"}, {4, u"DEFAULT_SETTINGS_PRINTER"},  {5, u"UNKNOWN!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ClearReports();
    EXPECT_EQ(Str(DefaultSettings::GetDebugDisplayString(static_cast<DefaultSettings::DefaultSettingsType>(c.first))), c.second);
    EXPECT_EQ(CountReports(u"Unrecognized DefaultSettingsType of 5 (0x5). You may need to update"), c.first == 5 ? 1u : 0u);
  }
  EXPECT_EQ(Str(m_oDefaults.GetCurrentDebugDisplayString()), u"DEFAULT_SETTINGS_STANDARD");
}

}  // namespace
