// The provider of a printer's plug-in data sources: what it lists for a new
// model and in which order, the objects it makes on first use, and the one
// application feature services object it keeps.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "AdvSecurePrintVerticalFeature.h"
#include "ApplicationFeatureServices.h"
#include "AttributeBytesReader.h"
#include "CoreDriverDevmode.h"
#include "DataSourceProviderWithDataSources.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "FinishingVerticalFeature.h"
#include "JobAccountingVerticalFeature.h"
#include "LDAPPrintVerticalFeature.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "PrintWarningVerticalFeature.h"
#include "RecordedReports.h"
#include "SavedSettingsMgr.h"
#include "UserPreferenceVerticalFeature.h"
#include "WatermarkVerticalFeature.h"
#include "XDevmode.h"
#include "ZevOzeVerticalFeature.h"

namespace {

using recordedreports::CountReports;

class DataSourceProviderWithDataSourcesTest : public devcapstest::DevcapsPrinterTest {
 protected:
  std::vector<LONG> Kinds(const DataSourceProvider::DataSourceVector& krv) {
    std::vector<LONG> v;
    for (const auto& kr : krv) v.push_back(kr.first);
    return v;
  }
  // The DataSource part of each object the provider should list, by kind.
  DataSource* Expected(DataSourceProviderWithDataSources& ro, LONG lKind) {
    switch (lKind) {
      case 0: return ro.GetWatermarkVerticalFeature();
      case 1: return ro.PeekMsFeatureManager();
      case 2: return ro.GetLayoutFeatureManager();
      case 3: return ro.GetJobAccountingVerticalFeature();
      case 4: return ro.GetMSDeviceCapabilities();
      case 5: return ro.GetUserPreferenceVerticalFeature();
      case 6: return ro.GetZevOzeVerticalFeature();
      case 7: return ro.GetSavedSettingsMgr();
      case 9: return ro.GetFinishingVerticalFeature();
      case 10: return ro.GetAdvSecurePrintVerticalFeature();
      case 11: return ro.GetLDAPPrintVerticalFeature();
    }
    return nullptr;
  }
};

TEST_F(DataSourceProviderWithDataSourcesTest, ListsTheSourcesInTheirFixedOrderAndTheOptionalOnesWhenSet) {
  CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, 0);
  struct Case {
    const char* pszName;
    bool fSetOptional;
    std::vector<LONG> vKinds;
    size_t cUserPreferenceReports;
  };
  const Case kCases[] = {
      {"fresh provider", false, {4, 2, 3, 10, 11, 9, 0, 6, 12}, 1},
      {"feature manager, user preferences and saved settings set", true, {4, 1, 2, 3, 10, 5, 11, 9, 7, 0, 6, 12}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    DataSourceProviderWithDataSources oProvider;
    XDevmode oXDevmode(oDevmode.Get());
    if (c.fSetOptional) {
      oProvider.SetMsFeatureManager(
          MsFeatureManager::CreateMsFeatureManagerFromDevmode(m_hPrinter, oXDevmode, 5, nullptr, nullptr));
      oProvider.CreateUserPreferenceVerticalFeature(3);
      oProvider.CreateSavedSettingsMgr(CXString(u"winword"), m_hPrinter, 3, false);
    }
    recordedreports::ClearReports();
    DataSourceProvider::DataSourceVector vFirst;
    oProvider.ProvideDataSources(vFirst);
    EXPECT_EQ(Kinds(vFirst), c.vKinds);
    EXPECT_EQ(CountReports(u"m_apUserPreferenceVerticalFeature.get()"), c.cUserPreferenceReports);
    for (const auto& kr : vFirst) {
      SCOPED_TRACE(kr.first);
      EXPECT_NE(kr.second, nullptr);
      // The driver's own job features have no getter: only models take them.
      if (kr.first != DataSourceProvider::DSK_DRIVER_JOB_FEATURES) {
        EXPECT_EQ(kr.second, Expected(oProvider, kr.first));
      }
    }
    // The next model gets the same objects in the same order.
    DataSourceProvider::DataSourceVector vSecond;
    oProvider.ProvideDataSources(vSecond);
    EXPECT_EQ(vSecond, vFirst);
    // Never listed, but made on request like the others.
    EXPECT_NE(oProvider.GetCACVerticalFeature(), nullptr);
    EXPECT_EQ(oProvider.GetCACVerticalFeature(), oProvider.GetCACVerticalFeature());
  }
}

TEST_F(DataSourceProviderWithDataSourcesTest, GettersMakeOnFirstCallAndPeeksDoNot) {
  DataSourceProviderWithDataSources oProvider;
  EXPECT_EQ(oProvider.GetWatermarkVerticalFeature(), nullptr);
  EXPECT_EQ(oProvider.GetZevOzeVerticalFeature(), nullptr);
  EXPECT_EQ(oProvider.GetUserPreferenceVerticalFeature(), nullptr);
  EXPECT_EQ(oProvider.GetSavedSettingsMgr(), nullptr);
  EXPECT_EQ(oProvider.PeekApplicationFeatureServices(), nullptr);
  EXPECT_EQ(oProvider.PeekMsFeatureManager(), nullptr);
  EXPECT_EQ(CountReports(u"m_apMsFeatureManager.get()"), 0u);
  EXPECT_EQ(oProvider.GetMsFeatureManager(), nullptr);
  EXPECT_EQ(CountReports(u"Error-Attempted to use MsFeatureManger before it has been created."), 1u);

  PrintWarningVerticalFeature* pWarning = oProvider.GetPrintWarningVerticalFeature();
  ASSERT_NE(pWarning, nullptr);
  EXPECT_EQ(pWarning, oProvider.GetPrintWarningVerticalFeature());
  EXPECT_EQ(std::u16string(pWarning->GetAdobeReaderWarningValueName().GetLpcwstr()), u"AdobeReaderWarning");
  EXPECT_EQ(std::u16string(pWarning->GetSettingsPreferenceValueName().GetLpcwstr()), u"SettingsPreference");

  // An empty XDevmode has no public DEVMODE, and says so.
  recordedreports::ClearReports();
  EXPECT_EQ(oProvider.GetPublicDevmode(), nullptr);
  EXPECT_GE(GetDebugMessageManager().GetRecordedLines().size(), 1u);
  EXPECT_EQ(oProvider.GetXDevmode(), oProvider.GetXDevmode());
}

TEST_F(DataSourceProviderWithDataSourcesTest, CreateCallsReplaceTheEarlierObject) {
  DataSourceProviderWithDataSources oProvider;
  oProvider.CreateUserPreferenceVerticalFeature(1);
  UserPreferenceVerticalFeature* pSecond = oProvider.CreateUserPreferenceVerticalFeature(2);
  EXPECT_EQ(oProvider.GetUserPreferenceVerticalFeature(), pSecond);
  EXPECT_EQ(pSecond->GetCreationValue(), 2);
  oProvider.CreateSavedSettingsMgr(CXString(u"first"), m_hPrinter, 1, false);
  SavedSettingsMgr* pSaved = oProvider.CreateSavedSettingsMgr(CXString(u"second"), m_hPrinter, 3, true);
  EXPECT_EQ(oProvider.GetSavedSettingsMgr(), pSaved);
  EXPECT_EQ(std::u16string(pSaved->GetApplicationName().GetLpcwstr()), u"second");
  EXPECT_EQ(pSaved->GetPrinterHandle(), m_hPrinter);
  EXPECT_EQ(pSaved->GetWorkflowType(), 3);
  EXPECT_TRUE(pSaved->GetFlag());
}

TEST_F(DataSourceProviderWithDataSourcesTest, TheApplicationFeatureServicesAreKeptAcrossRequests) {
  CoreDriverDevmode oFirst(CoreDriverKind::PostScript, 0), oSecond(CoreDriverKind::PostScript, 0);
  DataSourceProviderWithDataSources oProvider;
  ApplicationFeatureServices* pServices =
      oProvider.GetApplicationFeatureServices(nullptr, m_hPrinter, oFirst.Get(), nullptr);
  ASSERT_NE(pServices, nullptr);
  EXPECT_EQ(pServices->GetPrinterHandle(), m_hPrinter);
  EXPECT_EQ(oProvider.PeekApplicationFeatureServices(), pServices);
  recordedreports::ClearReports();
  EXPECT_EQ(oProvider.GetApplicationFeatureServices(nullptr, m_hPrinter, oFirst.Get(), nullptr), pServices);
  EXPECT_EQ(CountReports(u"poApplicationFeatureServices->"), 0u);
  // Another printer: the same object, the stale handle reported.
  HANDLE hOther = devcapstest::AddDevcapsPrinter(u"Other Printer", u"LPT2:", u"Model A", INSTALLSTATE_COMPLETED);
  ASSERT_NE(hOther, nullptr);
  EXPECT_EQ(oProvider.GetApplicationFeatureServices(nullptr, hOther, oSecond.Get(), nullptr), pServices);
  EXPECT_EQ(CountReports(u"poApplicationFeatureServices->GetPrinterHandle() == hPrinter"), 1u);
  // Recreating gives a new object for the arguments.
  ApplicationFeatureServices* pNew =
      oProvider.RecreateApplicationFeatureServices(nullptr, hOther, oSecond.Get(), nullptr);
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->GetPrinterHandle(), hOther);
  EXPECT_EQ(oProvider.PeekApplicationFeatureServices(), pNew);
  ClosePrinter(hOther);
}

TEST_F(DataSourceProviderWithDataSourcesTest, AnotherDevmodeOrPrinterRepointsAndResetsTheSameServices) {
  CoreDriverDevmode oFirst(CoreDriverKind::PostScript, 0), oSecond(CoreDriverKind::PostScript, 0);
  HANDLE hOther = devcapstest::AddDevcapsPrinter(u"Other Printer", u"LPT2:", u"Model A", INSTALLSTATE_COMPLETED);
  ASSERT_NE(hOther, nullptr);
  struct Case {
    const char* pszName;
    DEVMODEW* pDevmode;
    HANDLE hPrinter;
    bool fRepointed;
  };
  const Case kCases[] = {
      {"the same DEVMODE and printer", oFirst.Get(), m_hPrinter, false},
      {"another DEVMODE", oSecond.Get(), m_hPrinter, true},
      {"another printer", oFirst.Get(), hOther, true},
      {"both", oSecond.Get(), hOther, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    DataSourceProviderWithDataSources oProvider;
    ApplicationFeatureServices* pServices =
        oProvider.GetApplicationFeatureServices(nullptr, m_hPrinter, oFirst.Get(), nullptr);
    ASSERT_NE(pServices, nullptr);
    AttributeBytesReader* pReader = pServices->GetDevmodeReader(false);
    ASSERT_NE(pReader, nullptr);
    // A model bound, which a reset lets go.
    capabilitiestests::CapabilitiesTestModel oModel;
    pServices->SetDatamodelServices(&oModel, &oModel.m_oCapabilities, nullptr, &oModel);
    recordedreports::ClearReports();

    EXPECT_EQ(oProvider.GetApplicationFeatureServices(nullptr, c.hPrinter, c.pDevmode, nullptr), pServices);

    EXPECT_EQ(CountReports(u"poApplicationFeatureServices->GetDevmode() == pDevmode && "
                           u"poApplicationFeatureServices->GetPrinterHandle() == hPrinter"),
              c.fRepointed ? 1u : 0u);
    EXPECT_EQ(CountReports(u"GetProductDataPointer"), 0u);
    EXPECT_EQ(CountReports(u"GetProductStringLoader"), 0u);
    EXPECT_EQ(pServices->GetDevmode(), c.pDevmode);
    EXPECT_EQ(pServices->GetPrinterHandle(), c.hPrinter);
    EXPECT_EQ(pServices->GetCapabilitiesManager() == nullptr, c.fRepointed);
    // The same reader, answering for the DEVMODE the object now has.
    EXPECT_EQ(pServices->GetDevmodeReader(false), pReader);
    EXPECT_EQ(static_cast<XDevmode*>(pReader)->GetPPublicDevmode(), c.pDevmode);
    pServices->SetDatamodelServices(nullptr, nullptr, nullptr, nullptr);
  }
  ClosePrinter(hOther);
}

}  // namespace
