#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "CapabilityWordPrinter.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "FreshPlatformRoot.h"
#include "Printer.h"
#include "RecordedReports.h"
#include "PrintOemPS.h"
#include "RenPsDdiHooks.h"
#include "RenderingHelper.h"
#include "Spooler.h"
#include "User.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"
#include "XOemPdevPs.h"

namespace {

using recordedreports::Str;

// Device settings of the rules: absent (-1), or the value.
struct RhDeviceSettings {
  int iCheckDocName = -1;   // 665, Boolean
  LONG lBlackAndWhite = 0;  // 652, option; 0 absent
  int iHideJobName = -1;    // 822, Boolean
};

class RenBaseRenderingHelperTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-renhelper", u"render-user", true));
  }
  void TearDown() override {
    for (const auto& kr : m_mapPrinters) ClosePrinter(kr.second);
    m_oRoot.Leave();
  }
  HANDLE PrinterFor(ULONGLONG ullCaps, const RhDeviceSettings& kroSettings) {
    HANDLE& rh = m_mapPrinters[ullCaps];
    if (rh == nullptr) rh = msdevmodetest::AddPrinterWithCapabilities(ullCaps);
    AttributeBytesIndexedList oList;
    if (kroSettings.iCheckDocName >= 0)
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_CHECK_DOC_NAME_FOR_COLOR_CODE), AttributeBytesBooleanValue(kroSettings.iCheckDocName != 0));
    if (kroSettings.lBlackAndWhite != 0)
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BLACK_AND_WHITE_ONLY),
                              AttributeBytesOptionValue(AttributeBytesValueId(kroSettings.lBlackAndWhite)));
    if (kroSettings.iHideJobName >= 0)
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_HIDE_JOB_NAME), AttributeBytesBooleanValue(kroSettings.iHideJobName != 0));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oList);
    Printer oPrinter(rh);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
    return rh;
  }
  static void StoreJobIndex(LONG lIndex) {
    User(CXString(u"PrinterDriver"))
        .StoreUserDataLongInRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"JobIndex"), false, lIndex,
                                     true);
  }
  static LONG StoredJobIndex() {
    return User(CXString(u"PrinterDriver"))
        .GetUserDataLongFromRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"JobIndex"), -1, true);
  }
  // A DEVMODE whose private part holds the user name as item 4 (none when
  // empty).
  static xdevmodebytes::Devmode DevmodeWithUser(const std::u16string& krstrUser) {
    std::vector<xdevmodebytes::Item> vItems;
    if (!krstrUser.empty()) {
      xdevmodebytes::Item oItem{4, {}};
      for (char16_t ch : krstrUser + u'\0') {
        oItem.data.push_back(uint8_t(ch));
        oItem.data.push_back(uint8_t(ch >> 8));
      }
      vItems.push_back(oItem);
    }
    return xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 200, xdevmodebytes::Part(vItems));
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::map<ULONGLONG, HANDLE> m_mapPrinters;
};

TEST_F(RenBaseRenderingHelperTest, ColourFollowsTheDocumentCodeTheDeviceAndTheDriver) {
  constexpr LONG kBlackAndWhiteOnly = 9430, kOtherOption = 9431;
  const struct {
    const char* pszCase;
    ULONGLONG ullCaps;
    RhDeviceSettings oSettings;
    const char16_t* pszDocument;
    SHORT sDmColor;  // 0: no DEVMODE
    bool fExpected;
  } kaCases[] = {
      {"code at the end", msdevmodetest::kPsColor, {1, 0, -1}, u"Report@C", 2, true},
      {"code in the middle", msdevmodetest::kPsColor, {1, 0, -1}, u"Re@cport", 2, true},
      {"url-encoded code", msdevmodetest::kPsColor, {1, 0, -1}, u"Report%40c.pdf", 2, true},
      {"url-encoded capital", msdevmodetest::kPsColor, {1, 0, -1}, u"%40CReport", 2, true},
      {"no code", msdevmodetest::kPsColor, {1, 0, -1}, u"Report", 2, false},
      {"empty name", msdevmodetest::kPsColor, {1, 0, -1}, u"", 2, false},
      {"no code, check off", msdevmodetest::kPsColor, {0, 0, -1}, u"Report", 2, true},
      {"no code, check absent", msdevmodetest::kPsColor, {-1, 0, -1}, u"Report", 2, true},
      {"black-and-white-only XPS", msdevmodetest::kXpsPsUiColor, {-1, kBlackAndWhiteOnly, -1}, u"x", 2, false},
      {"other black-and-white option", msdevmodetest::kPsColor, {-1, kOtherOption, -1}, u"x", 2, true},
      {"XPS asking monochrome", msdevmodetest::kXpsPsUiColor, {}, u"x", 1, true},
      {"PostScript asking monochrome", msdevmodetest::kPsColor, {}, u"x", 1, false},
      {"PostScript asking colour", msdevmodetest::kPsColor, {}, u"x", 2, true},
      {"no DEVMODE", msdevmodetest::kPsColor, {}, u"x", 0, true},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    recordedreports::ClearReports();
    const HANDLE khPrinter = PrinterFor(kroCase.ullCaps, kroCase.oSettings);
    DEVMODEW oDm{};
    oDm.dmSize = sizeof(DEVMODEW);
    oDm.dmColor = kroCase.sDmColor;
    EXPECT_EQ(kroCase.fExpected, RenderingHelper::IsOkToPrintInColor(khPrinter, kroCase.sDmColor != 0 ? &oDm : nullptr,
                                                                      CXString(kroCase.pszDocument)));
    EXPECT_EQ(kroCase.sDmColor == 0 ? 1u : 0u, recordedreports::CountReports(u"pDm"));
  }
}

TEST_F(RenBaseRenderingHelperTest, HiddenJobNamesCountFrom001To999AndWrap) {
  const HANDLE khPrinter = PrinterFor(msdevmodetest::kPsColor, {-1, 0, 1});
  const struct {
    LONG lStored;  // 0: none
    const char16_t* pszName;
    LONG lNext;
  } kaCases[] = {
      {0, u"alice001", 2}, {7, u"alice007", 8}, {999, u"alice999", 1000}, {1000, u"alice001", 2}, {5000, u"alice001", 2},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(Str(CXString(kroCase.pszName)).size());
    User(CXString(u"PrinterDriver"))
        .DeleteUserDataInRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"JobIndex"), true);
    if (kroCase.lStored != 0) StoreJobIndex(kroCase.lStored);
    xdevmodebytes::Devmode oDm = DevmodeWithUser(u"alice");
    XDevmode oXDevmode(oDm.get());
    EXPECT_EQ(kroCase.pszName, Str(RenderingHelper::GetJobName(oXDevmode, khPrinter, CXString(u"Doc"))));
    EXPECT_EQ(kroCase.lNext, StoredJobIndex());
  }
  // 999 gives 999 and stores 1000; the next job starts again at 001.
  StoreJobIndex(999);
  xdevmodebytes::Devmode oDm = DevmodeWithUser(u"bob");
  XDevmode oXDevmode(oDm.get());
  EXPECT_EQ(u"bob999", Str(RenderingHelper::GetJobName(oXDevmode, khPrinter, CXString(u"Doc"))));
  EXPECT_EQ(u"bob001", Str(RenderingHelper::GetJobName(oXDevmode, khPrinter, CXString(u"Doc"))));
  EXPECT_EQ(2, StoredJobIndex());
}

TEST_F(RenBaseRenderingHelperTest, AHiddenNameWithoutUserIsTheIndexAloneAndReported) {
  const HANDLE khPrinter = PrinterFor(msdevmodetest::kPsColor, {-1, 0, 1});
  xdevmodebytes::Devmode oDm = DevmodeWithUser(u"");
  XDevmode oXDevmode(oDm.get());
  EXPECT_EQ(u"001", Str(RenderingHelper::GetJobName(oXDevmode, khPrinter, CXString(u"Doc"))));
  EXPECT_EQ(1u, recordedreports::CountReports(u"Attempt to get user name failed in RenderingHelper::GetJobName()"));
}

TEST_F(RenBaseRenderingHelperTest, AShownJobNameIsTheDocumentNameOnOneLine) {
  for (int iHide : {-1, 0}) {
    SCOPED_TRACE(iHide);
    const HANDLE khPrinter = PrinterFor(msdevmodetest::kPsColor, {-1, 0, iHide});
    XDevmode oXDevmode;
    EXPECT_EQ(u"Quarterly  report", Str(RenderingHelper::GetJobName(oXDevmode, khPrinter,
                                                                    CXString(u"Quarterly\r\nreport"))));
    EXPECT_EQ(-1, StoredJobIndex()) << "no index is counted";
  }
}

}  // namespace

// The plug-in's document start writes a hidden job name back to the spooler
// job; a device that shows names leaves the job's own document name.
TEST_F(RenBaseRenderingHelperTest, TheDocumentStartMasksTheSpoolerJobsNameWhenTheDeviceHidesNames) {
  for (int iHide : {1, 0}) {
    SCOPED_TRACE(iHide);
    const HANDLE khPrinter = PrinterFor(msdevmodetest::kPsColor, {-1, 0, iHide});
    StoreJobIndex(5);
    DOC_INFO_1W oDoc{const_cast<LPWSTR>(u"Salaries.xlsx"), nullptr, const_cast<LPWSTR>(u"RAW")};
    const DWORD kdwJob = StartDocPrinterW(khPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    ASSERT_NE(0u, kdwJob);
    xdevmodebytes::Devmode oDm = DevmodeWithUser(u"alice");
    XOemPdevPs oPdev;
    DEVOBJ oDevobj{};
    oDevobj.pdevOEM = &oPdev;
    oDevobj.hPrinter = khPrinter;
    oDevobj.pPublicDM = oDm.get();
    SURFOBJ oSurface{};
    oSurface.dhpdev = &oDevobj;
    PFN_DrvStartDoc pfnStartDoc = nullptr;
    for (ULONG i = 0; i < RenPsHookCount(); ++i)
      if (RenPsHookTable()[i].iFunc == INDEX_DrvStartDoc) pfnStartDoc = reinterpret_cast<PFN_DrvStartDoc>(RenPsHookTable()[i].pfn);
    ASSERT_NE(nullptr, pfnStartDoc);
    pfnStartDoc(&oSurface, const_cast<LPWSTR>(u"Salaries.xlsx"), kdwJob);
    std::vector<BYTE> vInfo(4096);
    DWORD cbNeeded = 0;
    ASSERT_TRUE(GetJobW(khPrinter, kdwJob, 1, vInfo.data(), DWORD(vInfo.size()), &cbNeeded));
    const auto* kpInfo = reinterpret_cast<const JOB_INFO_1W*>(vInfo.data());
    EXPECT_EQ(iHide != 0 ? u"alice005" : u"Salaries.xlsx", std::u16string(kpInfo->pDocument));
    CXString csItem;
    oPdev.GetStringItem(7, csItem);
    EXPECT_EQ(iHide != 0 ? u"alice005" : u"Salaries.xlsx", Str(csItem));
    EndDocPrinter(khPrinter);
  }
}
