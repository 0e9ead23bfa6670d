// The workflow object with a reusable model: the claim it checks, how it
// hands the bound workflow its provider and XDevmode, and the order in which
// it takes the workflow, its model and its data sources down.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdvSecurePrintVerticalFeature.h"
#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CACVerticalFeature.h"
#include "CoreDriverDevmode.h"
#include "DataModelManager.h"
#include "FinishingVerticalFeature.h"
#include "JobAccountingVerticalFeature.h"
#include "LDAPPrintVerticalFeature.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "PrintWarningVerticalFeature.h"
#include "SavedSettingsMgr.h"
#include "UserPreferenceVerticalFeature.h"
#include "WatermarkVerticalFeature.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"
#include "ZevOzeVerticalFeature.h"

namespace {

using recordedreports::CountReports;
using workflowtest::TestExport;

constexpr const char16_t* kLockReport = u"Error: Attempted to use a workflow without locking it properly.";

// What still existed of a workflow object when its application feature
// services were deleted.
struct TeardownSnapshot {
  bool fTaken = false;
  bool fWorkflowBound = true;
  std::vector<std::pair<std::string, bool>> vObjects;
};

// Application feature services that take the snapshot as they go.
class SnapshotServices : public ApplicationFeatureServices {
 public:
  SnapshotServices(std::function<void()> fnOnDelete, HANDLE hPrinter, DEVMODEW* pDevmode)
      : ApplicationFeatureServices(nullptr, nullptr, pDevmode, hPrinter, nullptr), m_fnOnDelete(std::move(fnOnDelete)) {}
  ~SnapshotServices() override { m_fnOnDelete(); }

 private:
  std::function<void()> m_fnOnDelete;
};

// A workflow object whose application feature services note, when they are
// deleted, which of the object's other members are still set. The members
// are read through pointers to members of the classes that declare them, so
// the reading is sound while those parts still stand.
class TeardownProbeWorkflow : public WorkflowObjectWithReusableDataModel {
 public:
  explicit TeardownProbeWorkflow(TeardownSnapshot& roSnapshot) : m_roSnapshot(roSnapshot) {}
  void InstallProbe(HANDLE hPrinter, DEVMODEW* pDevmode) {
    m_apbufDevmodeCopy = std::make_unique<ByteBuffer>(DWORD(16), BYTE(0));
    WorkflowObjectWithReusableDataModel* pSelf = this;
    TeardownSnapshot* pSnapshot = &m_roSnapshot;
    m_apApplicationFeatureServices = std::make_unique<SnapshotServices>(
        [pSelf, pSnapshot] { Take(*pSelf, *pSnapshot); }, hPrinter, pDevmode);
  }

 private:
  using Provider = DataSourceProviderWithDataSources;
  template <class T>
  static bool Holds(const Provider& kro, std::unique_ptr<T> Provider::*pMember) {
    return (kro.*pMember) != nullptr;
  }
  static void Take(WorkflowObjectWithReusableDataModel& ro, TeardownSnapshot& roSnapshot) {
    const Provider& kroProvider = ro;
    roSnapshot.fTaken = true;
    roSnapshot.fWorkflowBound = ro.IsWorkflowInitialized();
    roSnapshot.vObjects = {
        {"feature manager", Holds(kroProvider, &TeardownProbeWorkflow::m_apMsFeatureManager)},
        {"XDevmode", Holds(kroProvider, &TeardownProbeWorkflow::m_apXDevmode)},
        {"device capabilities", Holds(kroProvider, &TeardownProbeWorkflow::m_apMSDeviceCapabilities)},
        {"layout", Holds(kroProvider, &TeardownProbeWorkflow::m_apLayoutFeatureManager)},
        {"saved settings", Holds(kroProvider, &TeardownProbeWorkflow::m_apSavedSettingsMgr)},
        {"user preferences", Holds(kroProvider, &TeardownProbeWorkflow::m_apUserPreferenceVerticalFeature)},
        {"job accounting", Holds(kroProvider, &TeardownProbeWorkflow::m_apJobAccountingVerticalFeature)},
        {"secure print", Holds(kroProvider, &TeardownProbeWorkflow::m_apAdvSecurePrintVerticalFeature)},
        {"finishing", Holds(kroProvider, &TeardownProbeWorkflow::m_apFinishingVerticalFeature)},
        {"print warning", Holds(kroProvider, &TeardownProbeWorkflow::m_apPrintWarningVerticalFeature)},
        {"smart card", Holds(kroProvider, &TeardownProbeWorkflow::m_apCACVerticalFeature)},
        {"LDAP print", Holds(kroProvider, &TeardownProbeWorkflow::m_apLDAPPrintVerticalFeature)},
        {"watermark", Holds(kroProvider, &TeardownProbeWorkflow::m_apWatermarkVerticalFeature)},
        {"LAN fax", Holds(kroProvider, &TeardownProbeWorkflow::m_apZevOzeVerticalFeature)},
        {"devmode copy", (ro.*(&TeardownProbeWorkflow::m_apbufDevmodeCopy)) != nullptr},
    };
  }

  TeardownSnapshot& m_roSnapshot;
};

class WorkflowObjectWithReusableDataModelTest : public workflowtest::WorkflowBindingTest {
 protected:
  static DataSourceProvider* ProviderPart(WorkflowObjectWithReusableDataModel& ro) {
    return static_cast<DataSourceProviderWithDataSources*>(&ro);
  }
  static HMODULE Flowplug() { return GetModuleHandleW(workflowtest::kFlowplugPath); }
  // Binds the workflow with the one lock the binding expects.
  static bool Bind(WorkflowObjectWithReusableDataModel& ro, HANDLE hPrinter) {
    ro.m_iLockCount = 1;
    return ro.InitializeWorkflow(hPrinter);
  }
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
    // The layout manager is ready to join the workflow's model.
    EXPECT_TRUE(oWorkflow.GetLayoutFeatureManager()->IsInitializedForDataSource());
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
  ASSERT_TRUE(Bind(oWorkflow, hPrinter));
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
  ASSERT_TRUE(Bind(*apoWorkflow, hPrinter));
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

TEST_F(WorkflowObjectWithReusableDataModelTest, DestructionDeletesTheApplicationFeatureServicesLast) {
  HANDLE hPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, 0);
  XDevmode oManagerDevmode(oDevmode.Get());
  TeardownSnapshot oSnapshot;
  auto apoWorkflow = std::make_unique<TeardownProbeWorkflow>(oSnapshot);
  ASSERT_TRUE(Bind(*apoWorkflow, hPrinter));
  // Every member made, the watermark and LAN fax through the list.
  apoWorkflow->SetMsFeatureManager(
      MsFeatureManager::CreateMsFeatureManagerFromDevmode(hPrinter, oManagerDevmode, 5, nullptr, nullptr));
  apoWorkflow->GetXDevmode();
  apoWorkflow->CreateSavedSettingsMgr(CXString(u"winword"), hPrinter, 3, false);
  apoWorkflow->CreateUserPreferenceVerticalFeature(1);
  apoWorkflow->GetPrintWarningVerticalFeature();
  apoWorkflow->GetCACVerticalFeature();
  DataSourceProvider::DataSourceVector vSources;
  apoWorkflow->ProvideDataSources(vSources);
  ASSERT_EQ(vSources.size(), 12u);
  apoWorkflow->InstallProbe(hPrinter, oDevmode.Get());

  apoWorkflow.reset();

  ASSERT_TRUE(oSnapshot.fTaken);
  EXPECT_FALSE(oSnapshot.fWorkflowBound);
  // Gone before the services: all but the two features the provider part
  // deletes itself and the devmode copy, which goes after them.
  const std::vector<std::pair<std::string, bool>> kvExpected = {
      {"feature manager", false}, {"XDevmode", false},       {"device capabilities", false},
      {"layout", false},          {"saved settings", false}, {"user preferences", false},
      {"job accounting", false},  {"secure print", false},   {"finishing", false},
      {"print warning", false},   {"smart card", false},     {"LDAP print", false},
      {"watermark", true},        {"LAN fax", true},         {"devmode copy", true},
  };
  EXPECT_EQ(oSnapshot.vObjects, kvExpected);
  EXPECT_EQ(LiveTestWorkflows(), 0);
}

TEST_F(WorkflowObjectWithReusableDataModelTest, TheDeviceCapabilitiesFeatureServicesAreThoseOfTheLastModel) {
  HANDLE hPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, 0);
  WorkflowObjectWithReusableDataModel oWorkflow;
  ASSERT_TRUE(Bind(oWorkflow, hPrinter));
  const auto pfnInstantiate =
      TestExport<TestWorkflowInstantiateDataModelExport>(Flowplug(), "TestWorkflowInstantiateDataModel");
  ASSERT_NE(pfnInstantiate, nullptr);
  ASSERT_NE(oWorkflow.GetApplicationFeatureServices(hPrinter, oDevmode.Get(), oWorkflow.GetMSDeviceCapabilities()),
            nullptr);
  struct Case {
    const char* pszWhat;
    bool fModel;
  };
  const Case kCases[] = {{"no model yet", false}, {"the workflow's model", true}, {"the next model", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    if (c.fModel) {
      ASSERT_EQ(pfnInstantiate(oWorkflow.GetWorkflowPtr()), 1);
    }
    FeatureServices* pExpected = c.fModel ? &oWorkflow.GetDataModelManager()->GetFeatureServices() : nullptr;
    EXPECT_EQ(oWorkflow.GetDeviceCapabilitiesFeatureServices(), pExpected);
    EXPECT_EQ(oWorkflow.GetMSDeviceCapabilities()->GetFeatureServices(), pExpected);
  }
}

TEST_F(WorkflowObjectWithReusableDataModelTest, AnotherProductRepointsTheSameServices) {
  HANDLE hPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, 0);
  WorkflowObjectWithReusableDataModel oWorkflow;
  ASSERT_TRUE(Bind(oWorkflow, hPrinter));
  ApplicationFeatureServices* pServices = oWorkflow.GetApplicationFeatureServices(hPrinter, oDevmode.Get(), nullptr);
  ASSERT_NE(pServices, nullptr);
  ProductData* pProduct = oWorkflow.GetProductDataObj();
  ProductStringLoader* pLoader = oWorkflow.GetWorkflowPtr()->GetProductStringLoader();
  ASSERT_NE(pLoader, nullptr);
  EXPECT_EQ(pServices->GetProductStringLoader(), pLoader);
  struct Case {
    const char* pszWhat;
    WorkflowObject* pWorkflowObject;  // null: no workflow, so no product
    size_t cReports;
  };
  const Case kCases[] = {{"the same workflow", &oWorkflow, 0}, {"no workflow", nullptr, 1}, {"the workflow again", &oWorkflow, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::ClearReports();
    EXPECT_EQ(oWorkflow.DataSourceProviderWithDataSources::GetApplicationFeatureServices(c.pWorkflowObject, hPrinter,
                                                                                         oDevmode.Get(), nullptr),
              pServices);
    EXPECT_EQ(CountReports(u"poApplicationFeatureServices->GetProductDataPointer() == poProductData"), c.cReports);
    EXPECT_EQ(CountReports(u"poApplicationFeatureServices->GetProductStringLoader() == poProductStringLoader"),
              c.cReports);
    EXPECT_EQ(CountReports(u"poApplicationFeatureServices->GetDevmode() == pDevmode"), 0u);
    EXPECT_EQ(pServices->GetProductData(), c.pWorkflowObject != nullptr ? pProduct : nullptr);
    EXPECT_EQ(pServices->GetProductStringLoader(), c.pWorkflowObject != nullptr ? pLoader : nullptr);
    EXPECT_EQ(pServices->GetDevmode(), oDevmode.Get());
  }
}

}  // namespace
