// What the UI plug-in's DEVMODE merge adds to the saved settings: the
// application defaults' guarding hash and the administrator's document
// settings written feature by feature into the DEVMODE, with the printer's
// black-and-white synchronisation cache.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AdministratorConfiguration.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "FreshPlatformRoot.h"
#include "FreshProcessStatuses.h"
#include "Hash32.h"
#include "LowRightsStorage.h"
#include "MsFeatureManager.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "RegistryKey.h"
#include "SavedSettingsMgr.h"
#include "Spooler.h"
#include "XDevmode.h"

namespace {

namespace DM = DataModelIds;

constexpr char kszUiSsModel[] = "Ordan C510";
constexpr char16_t kszUiSsModelW[] = u"Ordan C510";
constexpr char16_t kszUiSsModelKey[] = u"Q7Y";

struct UiSsConfigItem {
  const char* pszName;
  const char* pszValue;
  const char* pszBehavior;
};

class SavedSettingsMgrUiPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("savedsettingsui", u"Administrator", true));
    // A queue still installing: its low-rights area is written directly.
    ordantest::ForgetLowRightsStatuses();
    LowRightsStorage::m_fPhase1Competed.Set(false);
    m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    ASSERT_NE(m_hPrinter, nullptr);
    m_sFolder = m_oRoot.Root() + "/repository";
    ASSERT_TRUE(ordantest::MakeAdministratorConfigurationFolder(m_sFolder));
    m_oXDevmode.Initialize(m_oDm.Get());
  }
  void TearDown() override {
    ordantest::ForgetLowRightsStatuses();
    m_apoManager.reset();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  void Configure(const std::vector<UiSsConfigItem>& kvItems) {
    std::string strXml = "<ConfigurationPolicy>";
    for (const UiSsConfigItem& krItem : kvItems)
      strXml += std::string("<Feature Name=\"") + krItem.pszName + "\"><Model Name=\"" + kszUiSsModel +
                "\"><Setting Name=\"" + krItem.pszValue + "\" Behavior=\"" + krItem.pszBehavior +
                "\"/></Model></Feature>";
    std::ofstream(m_sFolder + "/CommonConfiguration.xml") << strXml << "</ConfigurationPolicy>";
  }
  bool Apply(AttributeBytesIndexedList& roList, bool fOnlyEnforced, bool& rfColorEffects) {
    m_apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, m_oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
    AttributeBytesIndexedList* pList = &roList;
    return SavedSettingsMgr::ApplyCommonFeatureSettingsToDevmode(m_oXDevmode, pList, *m_apoManager, m_hPrinter,
                                                                 CXString(kszUiSsModelW), CXString(u"savedsettingsui"),
                                                                 fOnlyEnforced, 1, rfColorEffects, true);
  }
  // The printer's cached black-and-white synchronisation; "none" when absent.
  std::string CachedBw() {
    const CXString kcsPrinter = Printer(m_hPrinter).GetPrinterName();
    const CXString kcsSubPath = kcsPrinter + u"\\" + OrdanUtilities::GetAdminKey();
    LowRightsStorage oCache(kcsPrinter.GetLpcwstr(), nullptr, kcsSubPath.GetLpcwstr(), nullptr, Hkey_None);
    const ByteBuffer kbuf = oCache.GetLowRightsDataValues(u"BWSync", ByteBuffer(), false, 0, nullptr, u".cache");
    if (kbuf.getDword() == 0) return "none";
    return kbuf.getAsBoolValue() ? "on" : "off";
  }
  static LONG Option(const AttributeBytesIndexedList& kroList, LONG lFeature) {
    return kroList.GetOptionValue(AttributeBytesFeatureId(DM::tagFeatureEnum(lFeature)));
  }
  static void SetOption(AttributeBytesIndexedList& roList, LONG lFeature, LONG lValue) {
    roList.SetAttributeBytes(AttributeBytesFeatureId(DM::tagFeatureEnum(lFeature)),
                             AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
  }
  static std::unique_ptr<RegistryKey> AppDefaultsKey() {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    LONG lStatus = 0;
    return RegistryKey::CreateRegistryKey(oRoot, CXString(u"ApplicationDefaults\\") + kszUiSsModelKey,
                                          KEY_READ | KEY_WRITE, lStatus, false);
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  std::string m_sFolder;
  CoreDriverDevmode m_oDm{CoreDriverKind::PostScript, 724};
  XDevmode m_oXDevmode;
  std::unique_ptr<MsFeatureManager> m_apoManager;
};

TEST_F(SavedSettingsMgrUiPluginTest, AStaleApplicationDefaultsHashIsRewrittenAndAnEqualOneIsNot) {
  const ByteBuffer kbufDefaults(CXString(u"the defaults of winword"));
  const DWORD kdwHash = Hash32::GetHash32(kbufDefaults);
  {
    std::unique_ptr<RegistryKey> apoKey = AppDefaultsKey();
    ASSERT_NE(apoKey, nullptr);
    apoKey->SetBytesValue(CXString(u"winword"), kbufDefaults);
    apoKey->SetLongValue(CXString(u"winword_hash"), 77);
  }
  struct Case {
    const char* pszName;
    DWORD dwBelieved;    // what the caller believes is stored
    DWORD dwReturned;    // the in-out hash afterwards
    LONG lStoredAfter;   // the "_hash" value afterwards
  } const kCases[] = {
      {"stale", 77, kdwHash, LONG(kdwHash)},
      // An equal hash writes nothing: a value changed behind it stays.
      {"equal", kdwHash, kdwHash, 12345},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszName);
    if (krCase.lStoredAfter == 12345) AppDefaultsKey()->SetLongValue(CXString(u"winword_hash"), 12345);
    DWORD dwHash = krCase.dwBelieved;
    const ByteBuffer kbufRead = SavedSettingsMgr::GetAppSavedSettingsPersistedAttributeBytes(
        CXString(u"winword"), CXString(kszUiSsModelKey), dwHash);
    EXPECT_EQ(kbufRead.getDword(), kbufDefaults.getDword());
    EXPECT_EQ(dwHash, krCase.dwReturned);
    EXPECT_EQ(AppDefaultsKey()->GetLongValue(CXString(u"winword_hash"), -1), krCase.lStoredAfter);
  }
  // No defaults for an application: empty bytes, hash 0, nothing written.
  DWORD dwNone = 0;
  EXPECT_EQ(SavedSettingsMgr::GetAppSavedSettingsPersistedAttributeBytes(CXString(u"excel"), CXString(kszUiSsModelKey),
                                                                         dwNone)
                .getDword(),
            0u);
  EXPECT_EQ(dwNone, 0u);
  EXPECT_EQ(AppDefaultsKey()->GetLongValue(CXString(u"excel_hash"), -1), -1);
}

TEST_F(SavedSettingsMgrUiPluginTest, TwoSidedAnyMakesAOneSidedDevmodeLongEdgeAndKeepsShortEdge) {
  Configure({{"2-SidedPrinting", "TwoSidedAny", "EnforcedSetting"}});
  struct Case {
    SHORT sBefore, sAfter;
  } const kCases[] = {{1, 2}, {3, 3}, {2, 2}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.sBefore);
    m_oDm.Get()->dmDuplex = krCase.sBefore;
    AttributeBytesIndexedList oList;
    bool fColor = false;
    // The public DEVMODE is the caller's to keep in step: no change mark.
    EXPECT_FALSE(Apply(oList, false, fColor));
    EXPECT_EQ(m_oDm.Get()->dmDuplex, krCase.sAfter);
    EXPECT_TRUE(oList.IsEmpty()) << "sides never lands in the private list";
  }
}

TEST_F(SavedSettingsMgrUiPluginTest, OnlyEnforcedLeavesPlainAndDefaultSettingsExceptSecurePrintOnlyAndBlackAndWhite) {
  Configure({{"JobType", "NormalPrintJobType", "Default"},
             {"DraftMode", "EnableDraftMode", "EnforcedDefault"},
             {"SecurePrintOnly", "Enabled", "Default"},
             {"BWSync", "Enabled", "Default"}});
  for (bool fOnlyEnforced : {true, false}) {
    SCOPED_TRACE(fOnlyEnforced);
    AttributeBytesIndexedList oList;
    SetOption(oList, 36, DM::VAL_JOB_TYPE_FAX);
    SetOption(oList, 486, DM::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED);  // the device allows secure print only
    bool fColor = false;
    EXPECT_TRUE(Apply(oList, fOnlyEnforced, fColor));
    // Secure print only acts whatever the kind: the job becomes secure print,
    // after the plain job-type entry when that one applies.
    EXPECT_EQ(Option(oList, DM::FEAT_JOB_TYPE), 7891);
    EXPECT_EQ(Option(oList, DM::FEAT_DRAFT_MODE), fOnlyEnforced ? 5001 : 8391);
    EXPECT_EQ(CachedBw(), "on");
    EXPECT_FALSE(fColor);
  }
}

TEST_F(SavedSettingsMgrUiPluginTest, UnspecifiedRemovesTheEntryFinishingsChangeOnceAndTheLastBlackAndWhiteDecides) {
  Configure({{"JobIdentification", "DisableJobId", "EnforcedSetting"},
             {"Color", "Monochrome", "EnforcedSetting"},
             {"Staple", "OneStaple", "EnforcedSetting"},
             {"BWSync", "Disabled", "EnforcedSetting"},
             {"BWSync", "Enabled", "EnforcedSetting"}});
  AttributeBytesIndexedList oList;
  SetOption(oList, 931, DM::VAL_JOB_IDENTIFICATION_PRINT_ID_FIRST_PAGE);
  SetOption(oList, 115, DM::VAL_MS_COLOR_MODE_COLOR);
  bool fColor = false;
  EXPECT_TRUE(Apply(oList, true, fColor));
  EXPECT_EQ(oList.GetAttributeBytesPtr(AttributeBytesFeatureId(DM::FEAT_JOB_IDENTIFICATION)), nullptr)
      << "an unspecified configured value removes the feature's entry";
  EXPECT_EQ(Option(oList, DM::FEAT_COLOR_EFFECTS_TYPE), 5971);
  EXPECT_TRUE(fColor);
  AttributeBytesIndexedList oFinishings;
  ASSERT_TRUE(oList.GetCollection(AttributeBytesFeatureId(DM::FEAT_FINISHINGS), oFinishings));
  EXPECT_EQ(oFinishings.GetNumberOfAttributeBytes(), 1u);
  EXPECT_EQ(oFinishings.GetOptionValueByIndex(0), 6254);
  EXPECT_EQ(CachedBw(), "on") << "the later of two entries decides";
  // Again: everything holds what the configuration says.
  bool fColorAgain = false;
  EXPECT_FALSE(Apply(oList, true, fColorAgain));
  EXPECT_FALSE(fColorAgain);
}

}  // namespace
