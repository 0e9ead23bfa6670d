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

#include "CustomAttributeFilter.h"
#include "FeatureId.h"
#include "IAttributeFilterCreator.h"
#include "IntegerValue.h"
#include "SettingsTestSupport.h"
#include "StringValue.h"
#include "TestFeaturePolicies.h"

namespace {

using namespace settingstests;

constexpr int32_t kCopies = 43;
constexpr int32_t kFileName = 736;

// The filter of the completion leaves out what the overridden defaults
// were filled with: here copies.
class CopiesFilledCreator : public IAttributeFilterCreator {
 public:
  OdqUniquePtr<AttributeFilter> CreateAttributeFilter(DM::FeaturesParticipatingInFormatEnum eFormat,
                                                      DM::IncludeOrExcludeContextsEnum eContexts,
                                                      DM::IncludeOrExcludeFeaturesEnum) override {
    vAsked.push_back(eFormat);
    CustomAttributeFilter* po = new CustomAttributeFilter(m_oPolicies, eContexts, DM::IOEFE_EXCLUSIVE);
    po->SetSettingsToLeaveOut({OdqSharedPtr<SettingId>(new FeatureId(F(kCopies)))});
    return OdqUniquePtr<AttributeFilter>(po);
  }
  std::vector<int32_t> vAsked;

 private:
  TestFeaturePolicies m_oPolicies;
};

class DefaultSettingsSwitchTest : public SettingsTest {
 protected:
  SettingsContext DefaultsContext(DM::SettingsEnum eInstance, DefaultSettings::DefaultSettingsType eKind) {
    return SettingsContext(SettingsInstanceId(eInstance), m_oFeatureChanges, m_oEvents, nullptr, false,
                           eKind == DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, &m_oCreator, nullptr, nullptr,
                           nullptr, true, DM::IOECONTEXT_INCLUSIVE, eKind);
  }
  static OdqUniquePtr<AttributeValue> Int(int i) { return OdqUniquePtr<AttributeValue>(new IntegerValue(i)); }
  static OdqUniquePtr<AttributeValue> Str(const char16_t* kpsz) {
    return OdqUniquePtr<AttributeValue>(new StringValue(CXString(kpsz)));
  }
  static int32_t IntOf(const Settings& kro) {
    int32_t i = -1;
    kro.GetIntegerValue(SettingIdentifier(F(kCopies)), i);
    return i;
  }
  static std::u16string StrOf(const Settings& kro) {
    CXString cs(u"-");
    kro.GetStringValue(SettingIdentifier(F(kFileName)), cs);
    return std::u16string(cs.GetLpcwstr());
  }

  CopiesFilledCreator m_oCreator;
  Settings m_oStandard{DefaultsContext(DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_STANDARD)};
  Settings m_oOverridden{DefaultsContext(DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN)};
  Settings m_oSupplemental{
      DefaultsContext(DM::SETTINGS_SUPPLEMENTAL_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL)};
  Settings m_oPrinter{DefaultsContext(DM::SETTINGS_PRINTER_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_PRINTER)};
  DefaultSettings m_oDefaults{m_oStandard, m_oOverridden, m_oSupplemental, m_oPrinter};
};

TEST_F(DefaultSettingsSwitchTest, OnlyTheOtherOfStandardAndOverriddenIsSwitchedTo) {
  struct Case {
    int32_t iKind;
    bool fSwitched;
    const char16_t* kpszReport;
  };
  const Case cases[] = {
      {DefaultSettings::DEFAULT_SETTINGS_ACTIVE, false,
       u"It doesn't make sense to call this method with DEFAULT_SETTINGS_ACTIVE!"},
      {DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL, false,
       u"Caller requested DEFAULT_SETTINGS_SUPPLEMENTAL. It doesn't make sense to call this method"},
      {DefaultSettings::DEFAULT_SETTINGS_PRINTER, false, u"Caller requested DEFAULT_SETTINGS_PRINTER."},
      {DefaultSettings::DEFAULT_SETTINGS_STANDARD, false, nullptr},
      {DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, true, nullptr},
      {DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iKind);
    ClearReports();
    EXPECT_EQ(m_oDefaults.SwitchTheActiveDefaults(static_cast<DefaultSettings::DefaultSettingsEnum>(c.iKind)),
              c.fSwitched);
    EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
    if (c.kpszReport) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
    }
  }
  // The newly active defaults are usable; the standard ones are left to the post-processing.
  EXPECT_EQ(m_oDefaults.GetCurrentDefaultSettings(), DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN);
  EXPECT_EQ(&m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_ACTIVE), &m_oOverridden);
  EXPECT_FALSE(m_oOverridden.GetSettingsContext().IsInactive());
  EXPECT_FALSE(m_oStandard.GetSettingsContext().IsReadOnly());
}

TEST_F(DefaultSettingsSwitchTest, AfterPopulationTheInactiveDefaultsAreReadOnlyAndPartialOverridesAreCompletedOnce) {
  m_oStandard.SetValue(SettingIdentifier(F(kCopies)), Int(1));
  m_oStandard.SetValue(SettingIdentifier(F(kFileName)), Str(u"a"));
  m_oOverridden.GetSettingsContext().SetInactive(false);
  m_oOverridden.SetValue(SettingIdentifier(F(kCopies)), Int(5));
  m_oOverridden.GetSettingsContext().SetInactive(true);
  m_oDefaults.SetOverriddenDefaultsParticipation(DM::FPE_DEFAULT_SETTINGS_FEATURES);

  // Before population a switch changes the active kind and nothing else.
  m_oDefaults.SetActiveDefaults(DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, false);
  EXPECT_FALSE(m_oStandard.GetSettingsContext().IsReadOnly());
  EXPECT_EQ(StrOf(m_oOverridden), u"-");
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  m_oDefaults.SetModelPopulated(true);
  struct Step {
    const char* pszName;
    int32_t iKind;
    bool fImported;
    bool fStandardReadOnly, fOverriddenReadOnly;
    const char16_t* kpszFileName;
    size_t uiReports;
  };
  const Step steps[] = {
      // The overridden defaults take what they were not filled with.
      {"first post-processing", 0, true, true, false, u"a", 0},
      {"back to the standard defaults", DefaultSettings::DEFAULT_SETTINGS_STANDARD, false, false, true, u"a", 1},
      {"overridden again: completed before", DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, true, true, false, u"a", 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.pszName);
    ClearReports();
    if (s.iKind == 0)
      m_oDefaults.PostProcessActiveDefaultsChange(true);
    else
      m_oDefaults.SetActiveDefaults(static_cast<DefaultSettings::DefaultSettingsEnum>(s.iKind), s.fImported);
    if (s.iKind == DefaultSettings::DEFAULT_SETTINGS_STANDARD) {
      m_oStandard.SetValue(SettingIdentifier(F(kFileName)), Str(u"b"));
    }
    EXPECT_EQ(m_oStandard.GetSettingsContext().IsReadOnly(), s.fStandardReadOnly);
    EXPECT_EQ(m_oOverridden.GetSettingsContext().IsReadOnly(), s.fOverriddenReadOnly);
    m_oOverridden.GetSettingsContext().SetInactive(false);
    EXPECT_EQ(IntOf(m_oOverridden), 5);
    EXPECT_EQ(StrOf(m_oOverridden), s.kpszFileName);
    EXPECT_EQ(CountReports(u"Failure!"), s.uiReports);
    if (s.uiReports != 0) {
      EXPECT_EQ(CountReports(u"Active Defaults were switched without requiring an import operation."), 1u);
    }
  }
  EXPECT_TRUE(m_oDefaults.AreOverriddenDefaultsCompleted());
  EXPECT_EQ(m_oCreator.vAsked, std::vector<int32_t>{DM::FPE_DEFAULT_SETTINGS_FEATURES});
}

TEST_F(DefaultSettingsSwitchTest, ADefaultIsLookedUpAcrossTheKindsAndFallBacksComeBackUnspecified) {
  const SettingIdentifier koCopies(F(kCopies));
  struct Case {
    const char* pszName;
    bool fOverriddenActive;
    int iOverridden;  // -1 none, 0 unspecified, else the value
    int iStandard, iSupplemental, iPrinter;
    int iExpected;  // -1 none
    bool fSpecified;
    int32_t iSource;
  };
  const Case cases[] = {
      {"the active standard value", false, 7, 2, 3, 4, 2, true, 1},
      {"an unspecified active value beats the rest", false, -1, 0, 3, 4, 0, false, 1},
      {"the overridden value", true, 7, 2, 3, 4, 7, true, 2},
      {"unspecified overridden: the standard value, unspecified", true, 0, 2, 3, 4, 2, false, 1},
      {"no overridden value: the standard one as it is", true, -1, 2, 3, 4, 2, true, 1},
      {"only the supplemental defaults", false, -1, -1, 3, 4, 3, false, 3},
      {"only the printer defaults", false, -1, -1, -1, 4, 4, false, 4},
      {"nowhere", true, -1, -1, -1, -1, -1, false, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    Settings oStandard(DefaultsContext(DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_STANDARD));
    Settings oOverridden(DefaultsContext(DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_STANDARD));
    Settings oSupplemental(DefaultsContext(DM::SETTINGS_SUPPLEMENTAL_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL));
    Settings oPrinter(DefaultsContext(DM::SETTINGS_PRINTER_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_PRINTER));
    const std::pair<Settings*, int> kaFill[] = {
        {&oOverridden, c.iOverridden}, {&oStandard, c.iStandard}, {&oSupplemental, c.iSupplemental}, {&oPrinter, c.iPrinter}};
    for (const auto& kr : kaFill) {
      if (kr.second < 0) continue;
      kr.first->SetValue(koCopies, Int(kr.second == 0 ? 99 : kr.second));
      if (kr.second == 0) {
        const bool fUnspecified = false;
        kr.first->SetValueHelper(koCopies, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
      }
    }
    DefaultSettings oDefaults(oStandard, oOverridden, oSupplemental, oPrinter);
    if (c.fOverriddenActive) oDefaults.SwitchTheActiveDefaults(DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN);
    ClearReports();
    auto eSource = static_cast<DefaultSettings::DefaultSettingsEnum>(77);
    const OdqUniquePtr<AttributeValue> apo = oDefaults.GetDefaultValueAndSource(koCopies, eSource);
    EXPECT_EQ(eSource, c.iSource);
    ASSERT_EQ(static_cast<bool>(apo), c.iExpected >= 0);
    if (apo) {
      EXPECT_EQ(apo->IsSpecified(), c.fSpecified);
      if (c.iExpected > 0) {
        EXPECT_EQ(static_cast<const IntegerValue&>(*apo).GetValue(), c.iExpected);
      }
    }
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

}  // namespace
