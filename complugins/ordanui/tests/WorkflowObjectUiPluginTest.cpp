// What the UI plug-in's build adds to the workflow objects: the hand-overs
// to the bound workflow, the model it builds on request and the preparation
// of the data sources.
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CACVerticalFeature.h"
#include "CoreDriverDevmode.h"
#include "PrintWarningVerticalFeature.h"
#include "Spooler.h"
#include "PrivatePartDevmode.h"
#include "XDevmode.h"
#include "ZevOzeVerticalFeature.h"
#include "Identity.h"
#include "MSDeviceCapabilities.h"
#include "MsDevmodeUsingOptitems.h"
#include "MsFeatureManager.h"
#include "OrdanException.h"
#include "SavedSettingsMgr.h"
#include "UserPreferenceVerticalFeature.h"
#include "WorkflowBase.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "WorkflowTestSupport.h"

namespace {

using recordedreports::CountReports;
using recordedreports::MessageOf;

constexpr char16_t kszUiUnbound[] = u"Attempted to us a WorkflowObject that has not been successfully initialized.";

class WorkflowObjectUiPluginTest : public workflowtest::WorkflowBindingTest {
 protected:
  static bool BindClaimed(WorkflowObjectWithReusableDataModel& ro, HANDLE hPrinter) {
    ro.m_iLockCount = 1;
    return ro.InitializeWorkflow(hPrinter);
  }
};

TEST_F(WorkflowObjectUiPluginTest, AnUnboundObjectRefusesEveryHandOver) {
  WorkflowObjectWithReusableDataModel oWorkflow;
  EXPECT_EQ(MessageOf([&] { oWorkflow.SetMsFeatureManager(static_cast<MsFeatureManager*>(nullptr)); }),
            kszUiUnbound);
  EXPECT_EQ(MessageOf([&] { oWorkflow.SetApplicationFeatureServicesBase(nullptr); }), kszUiUnbound);
  EXPECT_EQ(MessageOf([&] {
              oWorkflow.InstantiateDatamodel(DataModelIds::DM_MODE_DOCUMENT, WF_DM_DEVICECAPABILITIESONLY);
            }),
            kszUiUnbound);
  EXPECT_EQ(MessageOf([&] {
              oWorkflow.LoadSettingsInitializeDataModelAndWriteDevmode(nullptr, WF_DM_FULLBLOWN, false, false,
                                                                       ExistingModel::KeepsItsOwn);
            }),
            kszUiUnbound);
  EXPECT_EQ(MessageOf([&] { oWorkflow.LoadCommonlyUsedFeaturesFromXmlConfigFile(); }),
            u"Attempted to use a WorkflowObject that has not bee successfully initialized.");
}

TEST_F(WorkflowObjectUiPluginTest, TheModelNeedsAProviderAndNullHandOversAreReportedAndStored) {
  WorkflowObjectWithReusableDataModel oWorkflow;
  ASSERT_TRUE(BindClaimed(oWorkflow, AddFlowplugPrinter()));
  WorkflowBase* pWorkflow = oWorkflow.GetWorkflowPtr();
  DataSourceProvider* pProvider = pWorkflow->m_pDataSourceProvider;
  pWorkflow->m_pDataSourceProvider = nullptr;
  EXPECT_EQ(MessageOf([&] {
              oWorkflow.InstantiateDatamodel(DataModelIds::DM_MODE_DOCUMENT, WF_DM_DEVICECAPABILITIESONLY);
            }),
            u"Attempted instantiate a DataModel before providing the workflow with a pointer to a DataSourceProvider.");
  pWorkflow->m_pDataSourceProvider = pProvider;

  pWorkflow->m_fNoPermission = false;
  oWorkflow.SetUserPrivileges(true);
  EXPECT_TRUE(pWorkflow->m_fNoPermission);
  recordedreports::ClearReports();
  pWorkflow->m_pMsFeatureManager = reinterpret_cast<MsFeatureManager*>(&oWorkflow);
  oWorkflow.SetMsFeatureManager(static_cast<MsFeatureManager*>(nullptr));
  EXPECT_EQ(pWorkflow->m_pMsFeatureManager, nullptr);
  EXPECT_EQ(CountReports(u"pMsFeatureManager"), 1u);
  oWorkflow.SetApplicationFeatureServicesBase(nullptr);
  EXPECT_EQ(CountReports(u"pApplicationFeatureServicesBase"), 1u);
}

TEST_F(WorkflowObjectUiPluginTest, UsageKindOneMakesNoFeatureManager) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724};
  for (LONG lKind : {1, 2, 3}) {
    SCOPED_TRACE(lKind);
    WorkflowObjectWithReusableDataModel oWorkflow;
    ASSERT_TRUE(BindClaimed(oWorkflow, khPrinter));
    EXPECT_TRUE(oWorkflow.PrepareDataSources(lKind, khPrinter, oDm.Get(), nullptr));
    EXPECT_EQ(oWorkflow.GetUsageKind(), lKind);
    EXPECT_EQ(oWorkflow.PeekMsFeatureManager() != nullptr, lKind != 1);
    EXPECT_TRUE(oWorkflow.CanAccessFromCurrentThread());
  }
}

TEST_F(WorkflowObjectUiPluginTest, AFeatureManagerSaysWhetherTheGivenDevmodeInitialisedItsSettings) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDefault{CoreDriverKind::PostScript, 724};
  PRINTER_INFO_9W oInfo9{oDefault.Get()};
  ASSERT_TRUE(SetPrinterW(khPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
  enum class Given { Null, NoPrivatePart, PrivateItems };
  struct Case {
    Given eGiven;
    bool fResult;
    size_t cFallbackReports;  // the fallback to the user's default DEVMODE
  } const kCases[] = {{Given::Null, false, 1}, {Given::NoPrivatePart, false, 0}, {Given::PrivateItems, true, 0}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(int(krCase.eGiven));
    WorkflowObjectWithReusableDataModel oWorkflow;
    ASSERT_TRUE(BindClaimed(oWorkflow, khPrinter));
    CoreDriverDevmode oPlain{CoreDriverKind::PostScript, 724};
    CoreDriverDevmode oPrivate = ticketprinter::DevmodeWithPrivatePart();
    {
      XDevmode oWriter(oPrivate.Get());
      oWriter.StoreItem(2, ByteBuffer(CXString(u"app.exe")));
      oWriter.GenerateBinary(oWriter.GetPOemDm());
    }
    DEVMODEW* pDevmode = krCase.eGiven == Given::Null            ? nullptr
                         : krCase.eGiven == Given::NoPrivatePart ? oPlain.Get()
                                                                 : oPrivate.Get();
    recordedreports::ClearReports();
    EXPECT_EQ(oWorkflow.CreateMsFeatureManagerFromDevmode(khPrinter, pDevmode, 5, nullptr, nullptr, false, true),
              krCase.fResult);
    EXPECT_EQ(CountReports(u"Will try to fallback to a default devmode"), krCase.cFallbackReports);
    EXPECT_EQ(CountReports(u"The AttributeBytes data are missing or corrupt."), krCase.fResult ? 0u : 1u - krCase.cFallbackReports);
    // The manager is the provider's, over a bound XDevmode, and the bound
    // workflow has it.
    ASSERT_NE(oWorkflow.PeekMsFeatureManager(), nullptr);
    EXPECT_EQ(oWorkflow.GetWorkflowPtr()->m_pMsFeatureManager, oWorkflow.PeekMsFeatureManager());
    XDevmode& roXDevmode = *static_cast<XDevmode*>(oWorkflow.GetXDevmode());
    EXPECT_TRUE(roXDevmode.HasPublicDevmode());
    if (pDevmode != nullptr) {
      EXPECT_EQ(roXDevmode.GetPPublicDevmode(), pDevmode);
    }
  }
  // An XDevmode bound to the DEVMODE already keeps the items stored since.
  {
    CoreDriverDevmode oPrivate = ticketprinter::DevmodeWithPrivatePart();
    WorkflowObjectWithReusableDataModel oWorkflow;
    ASSERT_TRUE(BindClaimed(oWorkflow, khPrinter));
    XDevmode& roXDevmode = *static_cast<XDevmode*>(oWorkflow.GetXDevmode());
    roXDevmode.Initialize(oPrivate.Get());
    roXDevmode.StoreItem(2, ByteBuffer(CXString(u"merge.exe")));
    EXPECT_FALSE(oWorkflow.CreateMsFeatureManagerFromDevmode(khPrinter, oPrivate.Get(), 5, nullptr, nullptr, false,
                                                             true))
        << "the part's bytes hold no settings yet";
    CXString csApplication;
    EXPECT_TRUE(roXDevmode.GetStringItem(2, csApplication));
    EXPECT_EQ(recordedreports::Str(csApplication), u"merge.exe");
  }
  // A printer without any default DEVMODE: the fallback fails too.
  const HANDLE khBare = AddFlowplugPrinter();
  WorkflowObjectWithReusableDataModel oWorkflow;
  ASSERT_TRUE(BindClaimed(oWorkflow, khBare));
  EXPECT_EQ(MessageOf([&] {
              oWorkflow.CreateMsFeatureManagerFromDevmode(khBare, nullptr, 5, nullptr, nullptr, false, true);
            }),
            u"WorkflowObjectWithReusableDataModel failed initializing the XDevmode for the MsFeatureManager. The "
            u"devmode is invalid.\n\nTried to fallback and use a default devmode, but that failed too. This really "
            u"should never happen except during fuzz testing.");
  EXPECT_EQ(oWorkflow.PeekMsFeatureManager(), nullptr);
}

TEST_F(WorkflowObjectUiPluginTest, TheSheetsManagerReadsTheCoreDriversItemsOnceTheirBlockIsKnownAndNeverFallsBack) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  OEMCUIPPARAM oParam{};
  oParam.cbSize = sizeof(OEMCUIPPARAM);
  oParam.hPrinter = khPrinter;
  for (bool fBlock : {false, true}) {
    SCOPED_TRACE(fBlock);
    CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
    WorkflowObjectWithReusableDataModel oWorkflow;
    ASSERT_TRUE(BindClaimed(oWorkflow, khPrinter));
    MsFeatureManager* poManager = oWorkflow.CreateMsFeatureManagerFromDevmodeForGui(
        khPrinter, oDm.Get(), nullptr, nullptr, fBlock ? &oParam : nullptr, nullptr);
    ASSERT_NE(poManager, nullptr);
    EXPECT_EQ(dynamic_cast<MsDevmodeUsingOptitems*>(&poManager->GetStrategy()) != nullptr, fBlock);
    EXPECT_TRUE(poManager->OwnsApplicationFeatureServices()) << "made without services";
    EXPECT_EQ(oWorkflow.GetWorkflowPtr()->m_pMsFeatureManager, poManager);
  }
  // A private part of another signature: no fallback to a default DEVMODE.
  CoreDriverDevmode oForeign = ticketprinter::DevmodeWithPrivatePart();
  oForeign.CorePart()[572 + 4] ^= 0xFF;
  WorkflowObjectWithReusableDataModel oWorkflow;
  ASSERT_TRUE(BindClaimed(oWorkflow, khPrinter));
  EXPECT_EQ(MessageOf([&] {
              oWorkflow.CreateMsFeatureManagerFromDevmodeForGui(khPrinter, oForeign.Get(), nullptr, nullptr, &oParam,
                                                                nullptr);
            }),
            u"WorkflowObjectWithReusableDataModel failed initializing the XDevmode for the MsFeatureManager. The "
            u"devmode is invalid. This is expected during the WHQL Devmode Corrupter stress test.");
  EXPECT_EQ(oWorkflow.PeekMsFeatureManager(), nullptr);
}

TEST_F(WorkflowObjectUiPluginTest, TheGenericDataSourcesAreBoundToThePrinterOnceAndASecondCallIsReported) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724};
  WorkflowObjectWithReusableDataModel oWorkflow;
  ASSERT_TRUE(BindClaimed(oWorkflow, khPrinter));
  ApplicationFeatureServices* poServices =
      oWorkflow.GetApplicationFeatureServices(khPrinter, oDm.Get(), oWorkflow.GetMSDeviceCapabilities());
  recordedreports::ClearReports();
  EXPECT_TRUE(oWorkflow.InitializeGenericDataSources(khPrinter, poServices, false, false));
  EXPECT_EQ(oWorkflow.GetCACVerticalFeature()->m_hPrinter, khPrinter);
  EXPECT_EQ(oWorkflow.GetPrintWarningVerticalFeature()->m_hPrinter, khPrinter);
  ASSERT_NE(oWorkflow.GetZevOzeVerticalFeature(), nullptr);
  ASSERT_NE(oWorkflow.GetWatermarkVerticalFeature(), nullptr);
  UserPreferenceVerticalFeature* poPreferences = oWorkflow.GetUserPreferenceVerticalFeature();
  ASSERT_NE(poPreferences, nullptr);
  EXPECT_EQ(oWorkflow.GetWorkflowPtr()->m_pApplicationFeatureServices, poServices);
  EXPECT_EQ(CountReports(u"may have been called a second time"), 0u);
  // Carried out again, reported, and the user preferences a model may hold
  // stay.
  EXPECT_TRUE(oWorkflow.InitializeGenericDataSources(khPrinter, poServices, true, false));
  EXPECT_EQ(CountReports(u"may have been called a second time"), 1u);
  EXPECT_EQ(oWorkflow.GetUserPreferenceVerticalFeature(), poPreferences);
  WorkflowObjectWithReusableDataModel oUnbound;
  oUnbound.m_iLockCount = 1;
  EXPECT_EQ(MessageOf([&] { oUnbound.InitializeGenericDataSources(khPrinter, nullptr, false, false); }),
            kszUiUnbound);
}

}  // namespace

namespace {

class PrepDataSourcesTest : public workflowtest::WorkflowBindingTest {};

TEST_F(PrepDataSourcesTest, TheExportsBypassesReachTheSavedSettingsAndASecondCallMakesNoSecondManager) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  for (bool fBypass : {false, true}) {
    SCOPED_TRACE(fBypass);
    CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724};
    WorkflowObjectWithReusableDataModel oWorkflow;
    oWorkflow.m_iLockCount = 1;
    ASSERT_TRUE(oWorkflow.InitializeWorkflow(khPrinter));
    ApplicationFeatureServices* poServices =
        oWorkflow.GetApplicationFeatureServices(khPrinter, oDm.Get(), oWorkflow.GetMSDeviceCapabilities());
    oWorkflow.CreateMsFeatureManagerFromDevmode(khPrinter, oDm.Get(), 5, nullptr, poServices, false, true);
    recordedreports::ClearReports();
    EXPECT_TRUE(oWorkflow.PrepDataSourcesInstantiateDataModelAndUpdateDevmode(oWorkflow, khPrinter, 1, poServices,
                                                                              fBypass));
    SavedSettingsMgr* poSaved = oWorkflow.GetSavedSettingsMgr();
    ASSERT_NE(poSaved, nullptr);
    EXPECT_EQ(oWorkflow.GetWorkflowPtr()->m_pSavedSettingsMgr, poSaved);
    if (fBypass) {
      EXPECT_TRUE(poSaved->IsApplicationDefaultsApplied());
      EXPECT_TRUE(poSaved->IsXmlPreConfigApplied());
    }
    EXPECT_EQ(CountReports(u"We returned from PrepDataSourcesInstantiateDataModelAndUpdateDevmode."), 1u);
    EXPECT_TRUE(oWorkflow.PrepDataSourcesInstantiateDataModelAndUpdateDevmode(oWorkflow, khPrinter, 1, poServices,
                                                                              fBypass));
    EXPECT_EQ(oWorkflow.GetSavedSettingsMgr(), poSaved);
    EXPECT_EQ(oWorkflow.GetMSDeviceCapabilities()->GetPrinterHandle(), khPrinter);
  }
}

// A workflow of type 2 reads no common configuration and always has its
// user-interface manager built; type 3 only when the configuration names
// settings for the printer, which this one's names none.
TEST_F(PrepDataSourcesTest, TypeTwoSkipsTheCommonConfigurationAndAlwaysBuildsTheUIManager) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  for (DWORD dwType : {DWORD(3), DWORD(2)}) {
    SCOPED_TRACE(dwType);
    CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724};
    WorkflowObjectWithReusableDataModel oWorkflow;
    oWorkflow.m_iLockCount = 1;
    ASSERT_TRUE(oWorkflow.InitializeWorkflow(khPrinter));
    const HMODULE khFlowplug = GetModuleHandleW(workflowtest::kFlowplugPath);
    ASSERT_NE(khFlowplug, nullptr);
    workflowtest::TestExport<void (*)(DWORD)>(khFlowplug, "TestWorkflowSetWorkflowType")(dwType);
    const auto pfnRequests = workflowtest::TestExport<int (*)()>(khFlowplug, "TestWorkflowUIManagerRequests");
    ApplicationFeatureServices* poServices =
        oWorkflow.GetApplicationFeatureServices(khPrinter, oDm.Get(), oWorkflow.GetMSDeviceCapabilities());
    oWorkflow.CreateMsFeatureManagerFromDevmode(khPrinter, oDm.Get(), 5, nullptr, poServices, false, true);
    const int kiBefore = pfnRequests();
    EXPECT_TRUE(oWorkflow.PrepDataSourcesInstantiateDataModelAndUpdateDevmode(oWorkflow, khPrinter, 1, poServices,
                                                                              false));
    EXPECT_EQ(pfnRequests() - kiBefore, dwType == 2 ? 1 : 0);
    workflowtest::TestExport<void (*)(DWORD)>(khFlowplug, "TestWorkflowSetWorkflowType")(3);
  }
}

TEST_F(PrepDataSourcesTest, ACaughtFamilyExceptionIsReportedAndKeptForACallerThatPassesItOn) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724};
  WorkflowObjectWithReusableDataModel oWorkflow;
  oWorkflow.m_iLockCount = 1;
  ASSERT_TRUE(oWorkflow.InitializeWorkflow(khPrinter));
  ApplicationFeatureServices* poServices =
      oWorkflow.GetApplicationFeatureServices(khPrinter, oDm.Get(), oWorkflow.GetMSDeviceCapabilities());
  oWorkflow.CreateMsFeatureManagerFromDevmode(khPrinter, oDm.Get(), 5, nullptr, poServices, false, true);
  // A handle the spooler does not know: the printer's name cannot be read.
  const HANDLE khUnknown = reinterpret_cast<HANDLE>(ULONG_PTR(0x7FFF1234));
  for (bool fKeep : {false, true}) {
    SCOPED_TRACE(fKeep);
    recordedreports::ClearReports();
    std::exception_ptr epCaught;
    EXPECT_FALSE(oWorkflow.PrepDataSourcesInstantiateDataModelAndUpdateDevmode(oWorkflow, khUnknown, 2, poServices,
                                                                               true, fKeep ? &epCaught : nullptr));
    EXPECT_EQ(CountReports(u"OrdanException caught in PrepDataSourcesInstantiateDataModelAndUpdateDevmode()"), 1u);
    EXPECT_EQ(bool(epCaught), fKeep);
    if (fKeep) {
      EXPECT_THROW(std::rethrow_exception(epCaught), OrdanException);
    }
  }
}

TEST_F(PrepDataSourcesTest, AUserAreaThatRefusesTheSavedSettingsLeavesAModelWithoutThem) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724};
  WorkflowObjectWithReusableDataModel oWorkflow;
  oWorkflow.m_iLockCount = 1;
  ASSERT_TRUE(oWorkflow.InitializeWorkflow(khPrinter));
  ApplicationFeatureServices* poServices =
      oWorkflow.GetApplicationFeatureServices(khPrinter, oDm.Get(), oWorkflow.GetMSDeviceCapabilities());
  oWorkflow.CreateMsFeatureManagerFromDevmode(khPrinter, oDm.Get(), 5, nullptr, poServices, false, true);
  recordedreports::ClearReports();
  {
    // A sandboxed process opens no key of the user's medium-integrity hive.
    plat::Identity::ThreadScope oLow(plat::Identity::Process().AtIntegrityLevel(0x1000));
    EXPECT_TRUE(oWorkflow.PrepDataSourcesInstantiateDataModelAndUpdateDevmode(oWorkflow, khPrinter, 2, poServices,
                                                                              true));
  }
  EXPECT_EQ(CountReports(u"Creation of SavedSettingsManager failed with ExceptionUserFailure. DataModel "
                         u"instantiation will continue without this."),
            1u);
  EXPECT_EQ(oWorkflow.GetSavedSettingsMgr(), nullptr);
  // The preparation goes on to the model's build all the same.
  EXPECT_EQ(CountReports(u"Create the Datamodel"), 1u);
  EXPECT_EQ(CountReports(u"We returned from PrepDataSourcesInstantiateDataModelAndUpdateDevmode."), 1u);
}

TEST_F(PrepDataSourcesTest, WithoutAFeatureManagerNothingIsBuiltAndTheCallStillSucceeds) {
  const HANDLE khPrinter = AddFlowplugPrinter();
  WorkflowObjectWithReusableDataModel oWorkflow;
  oWorkflow.m_iLockCount = 1;
  ASSERT_TRUE(oWorkflow.InitializeWorkflow(khPrinter));
  recordedreports::ClearReports();
  EXPECT_TRUE(oWorkflow.PrepDataSourcesInstantiateDataModelAndUpdateDevmode(oWorkflow, khPrinter, 2, nullptr, true));
  EXPECT_EQ(CountReports(u"Error: m_apMsFeatureManager has not been initialized with a MSFeatureManager instance."),
            1u);
  EXPECT_EQ(oWorkflow.GetSavedSettingsMgr(), nullptr);
}

}  // namespace

namespace {

TEST(WorkflowObjectDevmodeCopyTest, ASecondCopyReplacesTheFirstWithOneReport) {
  recordedreports::ClearReports();
  CoreDriverDevmode oFirst{CoreDriverKind::PostScript, 724};
  CoreDriverDevmode oSecond{CoreDriverKind::Gpd, 572};
  WorkflowObjectWithReusableDataModel oWorkflow;
  DEVMODEW* pFirst = oWorkflow.CreateCopyOfDevmodeWithSameLifetimeAsDataSources(oFirst.Get());
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(recordedreports::CountReports(u"An exisitng devmode buffer is being overwritten."), 0u);
  DEVMODEW* pSecond = oWorkflow.CreateCopyOfDevmodeWithSameLifetimeAsDataSources(oSecond.Get());
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(pSecond->dmDriverExtra, oSecond.Get()->dmDriverExtra);
  EXPECT_EQ(recordedreports::CountReports(u"An exisitng devmode buffer is being overwritten."), 1u);
}

}  // namespace
