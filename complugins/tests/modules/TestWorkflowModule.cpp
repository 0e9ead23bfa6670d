// A workflow library for the tests: "GetWorkflowObject" makes a TestWorkflow
// (or nothing, when told to fail), "ReleaseWorkflowObject" destroys it; the
// test's code can be run when an object is handed its printer. Its
// workflows can instantiate a data model from their data-source provider,
// as a real workflow does, and note at their release which of the
// provider's objects still exist. The variant without exports has only the
// test controls.
#include <memory>
#include <new>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelManager.h"
#include "DataSourceProviderWithDataSources.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TestWorkflow.h"

#define TEST_WORKFLOW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_iLiveTestWorkflows = 0;
bool g_fFailCreation = false;
void (*g_pfnOnSetPrinterHandle)(HANDLE) = nullptr;
bool (*g_pfnPasscodeRule)(HANDLE, LONG, LONG&, CXString&) = nullptr;
int g_iProviderObjectsAtRelease = -1;
DWORD g_dwWorkflowType = 3;
HRESULT g_hrPsCommand = E_NOTIMPL;
ProductData* g_pProduct = nullptr;
ByteBuffer g_bbPdevDevmode;
bool g_fKeepRedirectedJobs = false;
int g_iUIManagerRequests = 0;
void (*g_pfnOnPsCommand)(DEVMODEW*) = nullptr;

// The provider's objects that exist, one bit each: watermark, LAN fax,
// application feature services, user preferences, saved settings.
int ProviderObjects(DataSourceProvider* pProvider) {
  auto* p = static_cast<DataSourceProviderWithDataSources*>(pProvider);
  return (p->GetWatermarkVerticalFeature() != nullptr ? 1 : 0) | (p->GetZevOzeVerticalFeature() != nullptr ? 2 : 0) |
         (p->PeekApplicationFeatureServices() != nullptr ? 4 : 0) |
         (p->GetUserPreferenceVerticalFeature() != nullptr ? 8 : 0) |
         (p->GetSavedSettingsMgr() != nullptr ? 16 : 0);
}

class ModelWorkflow : public TestWorkflow {
 public:
  ~ModelWorkflow() override {
    if (m_apoModel && m_pDataSourceProvider != nullptr)
      g_iProviderObjectsAtRelease = ProviderObjects(m_pDataSourceProvider);
    m_apoModel.reset();
  }
  ProductData* GetProductDataObj() override { return g_pProduct != nullptr ? g_pProduct : &m_oProductData; }
  HRESULT HandlePsCommand(void*, DWORD, void*, DWORD, void*, void*, DWORD*) override {
    if (g_pfnOnPsCommand != nullptr) {
      // The plug-in hands its own services (the type information stays in the loading program).
      auto* poServices = static_cast<ApplicationFeatureServices*>(m_pApplicationFeatureServices);
      g_pfnOnPsCommand(poServices != nullptr ? poServices->GetDevmode() : nullptr);
    }
    if (g_hrPsCommand == E_OUTOFMEMORY) throw std::bad_alloc();
    return g_hrPsCommand;
  }
  HRESULT GetDevmodeForPdev(void*, ByteBuffer& rbufDevmode) override {
    if (g_bbPdevDevmode.getDword() == 0) return E_NOTIMPL;
    rbufDevmode = g_bbPdevDevmode;
    return S_OK;
  }
  ProductStringLoader* GetProductStringLoader() override { return &m_oLoader; }
  DWORD GetWorkFlowType() override { return g_dwWorkflowType; }
  void CreateUIManager(bool) override { ++g_iUIManagerRequests; }
  // A walk-up workflow takes every redirected file and holds it.
  HRESULT ProcessRedirectedJob(HANDLE hPrinter, XOemPdev* poPdev, ProductData* poProductData,
                               const CXString& krcsSpoolFile) override {
    if (g_fKeepRedirectedJobs) return S_OK;
    return WorkflowBase::ProcessRedirectedJob(hPrinter, poPdev, poProductData, krcsSpoolFile);
  }

  // The model over the provider's sources and application feature services.
  bool InstantiateDataModel() {
    if (m_pDataSourceProvider == nullptr) return false;
    DataSourceProvider::DataSourceVector vEntries;
    m_pDataSourceProvider->ProvideDataSources(vEntries);
    std::vector<DataSource*> vpoSources;
    for (const auto& krEntry : vEntries) vpoSources.push_back(krEntry.second);
    auto* pProvider = static_cast<DataSourceProviderWithDataSources*>(m_pDataSourceProvider);
    m_apoModel = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\Data\\Files"),
                                                    m_oLoader, pProvider->PeekApplicationFeatureServices(), false,
                                                    false);
    m_apoModel->PopulateFromSourceData(vpoSources, false);
    m_pDataModelManager = m_apoModel.get();
    return true;
  }

 private:
  ProductData m_oProductData;
  ProductStringLoader m_oLoader{m_oProductData};
  std::unique_ptr<DataModelManager> m_apoModel;
};
}  // namespace

TEST_WORKFLOW_EXPORT int TestWorkflowLiveObjects() { return g_iLiveTestWorkflows; }
// How often any object was asked for its user-interface manager.
TEST_WORKFLOW_EXPORT int TestWorkflowUIManagerRequests() { return g_iUIManagerRequests; }
// The type every object answers from now on (3 until set).
TEST_WORKFLOW_EXPORT void TestWorkflowSetWorkflowType(DWORD dwType) { g_dwWorkflowType = dwType; }
// What every object answers to a PostScript command from now on (E_NOTIMPL
// until set); for E_OUTOFMEMORY it throws std::bad_alloc, as memory that ran
// out in its work.
TEST_WORKFLOW_EXPORT void TestWorkflowSetPsCommandAnswer(HRESULT hr) { g_hrPsCommand = hr; }
// Run at every PostScript command from now on (null: nothing) with the
// DEVMODE of the services the plug-in handed the object last (null: none).
TEST_WORKFLOW_EXPORT void TestWorkflowOnPsCommand(void (*pfnOnPsCommand)(DEVMODEW*)) { g_pfnOnPsCommand = pfnOnPsCommand; }
// The DEVMODE every object hands out for a PDEV from now on (none: E_NOTIMPL).
TEST_WORKFLOW_EXPORT void TestWorkflowSetPdevDevmode(const BYTE* pb, DWORD cb) {
  g_bbPdevDevmode = cb == 0 ? ByteBuffer() : ByteBuffer(pb, cb);
}
// The product every object hands out from now on (null: its own).
TEST_WORKFLOW_EXPORT void TestWorkflowUseProduct(ProductData* pProduct) { g_pProduct = pProduct; }
// Whether every object takes and keeps the redirected files from now on
// (false until set: the shared answer).
TEST_WORKFLOW_EXPORT void TestWorkflowKeepRedirectedJobs(int iKeep) { g_fKeepRedirectedJobs = iKeep != 0; }
TEST_WORKFLOW_EXPORT void TestWorkflowFailCreation(int iFail) { g_fFailCreation = iFail != 0; }
// Given to every object made from now on (null: none).
TEST_WORKFLOW_EXPORT void TestWorkflowOnSetPrinterHandle(void (*pfnOnSetPrinterHandle)(HANDLE)) {
  g_pfnOnSetPrinterHandle = pfnOnSetPrinterHandle;
}
// The passcode rule every object made from now on answers with (null: none).
TEST_WORKFLOW_EXPORT void TestWorkflowUsePasscodeRule(bool (*pfnRule)(HANDLE, LONG, LONG&, CXString&)) {
  g_pfnPasscodeRule = pfnRule;
}
TEST_WORKFLOW_EXPORT int TestWorkflowInstantiateDataModel(WorkflowBase* pWorkflow) {
  return static_cast<ModelWorkflow*>(pWorkflow)->InstantiateDataModel() ? 1 : 0;
}
TEST_WORKFLOW_EXPORT int TestWorkflowProviderObjectsAtRelease() {
  const int iObjects = g_iProviderObjectsAtRelease;
  g_iProviderObjectsAtRelease = -1;
  return iObjects;
}

#ifndef TEST_WORKFLOW_WITHOUT_EXPORTS
TEST_WORKFLOW_EXPORT WorkflowBase* GetWorkflowObject(void* /*pReserved*/) {
  if (g_fFailCreation) return nullptr;
  ++g_iLiveTestWorkflows;
  ModelWorkflow* poWorkflow = new ModelWorkflow();
  poWorkflow->m_pfnOnSetPrinterHandle = g_pfnOnSetPrinterHandle;
  poWorkflow->m_pfnPasscodeRule = g_pfnPasscodeRule;
  return poWorkflow;
}

TEST_WORKFLOW_EXPORT void ReleaseWorkflowObject(WorkflowBase* pWorkflow) {
  if (pWorkflow == nullptr) return;
  --g_iLiveTestWorkflows;
  delete pWorkflow;
}
#endif
