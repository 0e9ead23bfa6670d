// What the UI plug-in's build adds to the workflow objects: the hand-overs
// to the bound workflow, the model it builds on request and the preparation
// of the data sources.
#include <gtest/gtest.h>

#include <string>

#include "ApplicationFeatureServices.h"
#include "CoreDriverDevmode.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "SavedSettingsMgr.h"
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
              oWorkflow.LoadSettingsInitializeDataModelAndWriteDevmode(nullptr, WF_DM_FULLBLOWN, false, false);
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
