// The workflow object with a reusable model: the claim it checks, how it
// hands the bound workflow its provider and XDevmode, and the order in which
// it takes the workflow, its model and its data sources down.
#include <gtest/gtest.h>

#include <memory>

#include "ApplicationFeatureServices.h"
#include "CoreDriverDevmode.h"
#include "DataModelManager.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "WatermarkVerticalFeature.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"

namespace {

using recordedreports::CountReports;
using workflowtest::TestExport;

constexpr const char16_t* kLockReport = u"Error: Attempted to use a workflow without locking it properly.";

class WorkflowObjectWithReusableDataModelTest : public workflowtest::WorkflowBindingTest {
 protected:
  static DataSourceProvider* ProviderPart(WorkflowObjectWithReusableDataModel& ro) {
    return static_cast<DataSourceProviderWithDataSources*>(&ro);
  }
  static HMODULE Flowplug() { return GetModuleHandleW(workflowtest::kFlowplugPath); }
};

TEST_F(WorkflowObjectWithReusableDataModelTest, BindingReportsABrokenClaimAndHandsTheWorkflowThisProvider) {
  HANDLE hPrinter = AddFlowplugPrinter();
  struct Case {
    LONG lLockCount;
    const char16_t* pszCountText;  // null: no report
  };
  const Case kCases[] = {{0, u"Lock count=0."}, {1, nullptr}, {2, u"Lock count=2."}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lLockCount);
    WorkflowObjectWithReusableDataModel oWorkflow;
    EXPECT_FALSE(oWorkflow.IsWorkflowInitialized());
    oWorkflow.m_iLockCount = c.lLockCount;
    recordedreports::ClearReports();
    EXPECT_TRUE(oWorkflow.InitializeWorkflow(hPrinter));
    EXPECT_TRUE(oWorkflow.IsWorkflowInitialized());
    EXPECT_EQ(CountReports(kLockReport), c.pszCountText != nullptr ? 1u : 0u);
    if (c.pszCountText != nullptr) {
      EXPECT_EQ(CountReports(c.pszCountText), 1u);
      EXPECT_EQ(CountReports(u"m_iLockCount==1"), 1u);
    }
    WorkflowBase* pWorkflow = oWorkflow.GetWorkflowPtr();
    EXPECT_EQ(pWorkflow->m_pDataSourceProvider, ProviderPart(oWorkflow));
    ASSERT_NE(pWorkflow->m_papXDevmodeForMsFeatMgr, nullptr);
    // The workflow sees the XDevmode the provider holds, once it is made.
    EXPECT_EQ(pWorkflow->m_papXDevmodeForMsFeatMgr->get(), nullptr);
    AttributeBytesReader* pXDevmode = oWorkflow.GetXDevmode();
    EXPECT_EQ(static_cast<AttributeBytesReader*>(pWorkflow->m_papXDevmodeForMsFeatMgr->get()), pXDevmode);
    // Again: bound already, the same hand-over.
    pWorkflow->m_pDataSourceProvider = nullptr;
    EXPECT_TRUE(oWorkflow.InitializeWorkflowIfNotAlreadyInitialized(hPrinter));
    EXPECT_EQ(pWorkflow->m_pDataSourceProvider, ProviderPart(oWorkflow));
    EXPECT_EQ(oWorkflow.GetDataModelManager(), nullptr);
  }
  EXPECT_EQ(LiveTestWorkflows(), 0);
}

TEST_F(WorkflowObjectWithReusableDataModelTest, AFailedBindingHandsNothingOver) {
  HANDLE hPrinter = AddFlowplugPrinter();
  // The test's own reference keeps the library, and its switch, loaded.
  const HMODULE hOwn = LoadLibraryExW(workflowtest::kFlowplugPath, nullptr, 0);
  ASSERT_NE(hOwn, nullptr);
  const auto pfnFail = TestExport<TestWorkflowFailCreationExport>(hOwn, "TestWorkflowFailCreation");
  ASSERT_NE(pfnFail, nullptr);
  pfnFail(1);
  {
    WorkflowObjectWithReusableDataModel oWorkflow;
    oWorkflow.m_iLockCount = 1;
    EXPECT_FALSE(oWorkflow.InitializeWorkflow(hPrinter));
    EXPECT_FALSE(oWorkflow.IsWorkflowInitialized());
  }
  pfnFail(0);
  EXPECT_TRUE(FreeLibrary(hOwn));
}

TEST_F(WorkflowObjectWithReusableDataModelTest, ApplicationFeatureServicesComeFromTheProviderWithTheWorkflowsProduct) {
  HANDLE hPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, 0);
  WorkflowObjectWithReusableDataModel oWorkflow;
  oWorkflow.m_iLockCount = 1;
  ASSERT_TRUE(oWorkflow.InitializeWorkflow(hPrinter));
  recordedreports::ClearReports();
  ApplicationFeatureServices* pServices = oWorkflow.GetApplicationFeatureServices(hPrinter, oDevmode.Get(), nullptr);
  ASSERT_NE(pServices, nullptr);
  EXPECT_EQ(CountReports(kLockReport), 0u);
  EXPECT_EQ(CountReports(u"poProductStringLoader"), 0u);
  EXPECT_EQ(pServices->GetProductData(), oWorkflow.GetProductDataObj());
  EXPECT_EQ(oWorkflow.PeekApplicationFeatureServices(), pServices);
  // Unclaimed: reported under this method, the same object all the same.
  oWorkflow.m_iLockCount = 0;
  EXPECT_EQ(oWorkflow.GetApplicationFeatureServices(hPrinter, oDevmode.Get(), nullptr), pServices);
  EXPECT_EQ(CountReports(kLockReport), 1u);
  EXPECT_GE(CountReports(u"WorkflowObjectWithReusableDataModel::GetApplicationFeatureServices"), 1u);
}

TEST_F(WorkflowObjectWithReusableDataModelTest, DestructionGivesTheWorkflowAndItsModelBackBeforeTheDataSources) {
  HANDLE hPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, 0);
  auto apoWorkflow = std::make_unique<WorkflowObjectWithReusableDataModel>();
  apoWorkflow->m_iLockCount = 1;
  ASSERT_TRUE(apoWorkflow->InitializeWorkflow(hPrinter));
  apoWorkflow->CreateUserPreferenceVerticalFeature(1);
  apoWorkflow->CreateSavedSettingsMgr(CXString(u"winword"), hPrinter, 3, false);
  ASSERT_NE(apoWorkflow->GetApplicationFeatureServices(hPrinter, oDevmode.Get(), apoWorkflow->GetMSDeviceCapabilities()),
            nullptr);
  const auto pfnInstantiate =
      TestExport<TestWorkflowInstantiateDataModelExport>(Flowplug(), "TestWorkflowInstantiateDataModel");
  const auto pfnObjectsAtRelease =
      TestExport<TestWorkflowProviderObjectsAtReleaseExport>(Flowplug(), "TestWorkflowProviderObjectsAtRelease");
  ASSERT_NE(pfnInstantiate, nullptr);
  ASSERT_NE(pfnObjectsAtRelease, nullptr);
  ASSERT_EQ(pfnInstantiate(apoWorkflow->GetWorkflowPtr()), 1);
  ASSERT_NE(apoWorkflow->GetDataModelManager(), nullptr);
  apoWorkflow->PermanentlyDisableSettingsNotifications();

  apoWorkflow.reset();

  // Every provider object, the application feature services among them,
  // still existed when the workflow and its model went.
  EXPECT_EQ(pfnObjectsAtRelease(), 31);
  EXPECT_EQ(LiveTestWorkflows(), 0);
}

}  // namespace
