// The universal workflow's property sheets: panelkit's UI manager makes the
// pages for the core driver's sheet group, the UI's data sources join the
// model the workflow builds for them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CoreDriverPropSheets.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "DataSourceProvider.h"
#include "DataModelManager.h"
#include "PlatformHandles.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ThreadedBidi.h"
#include "UIData.h"
#include "UIManager.h"
#include "UiWindows.h"
#include "UniversalWorkflow.h"
#include "WorkflowTestSupport.h"
#include "WaitForWork.h"

namespace {

using workflowtest::WorkflowBindingTest;
namespace DM = DataModelIds;

// Provides no source of its own: the model holds the UI's sources alone.
class EmptyProvider : public DataSourceProvider {
 public:
  void ProvideDataSources(DataSourceVector&) override {}
};

// A download object of the device that downloads again and again and asks
// the model's thread to take each result, as the device's status does.
class RepeatingBidi : public ThreadedBidi {
 public:
  RepeatingBidi()
      : ThreadedBidi(static_cast<DM::EventEnum>(21049), DATA_MODEL_REQUIRED, CXString(u"XRepeatingBidi"), 1, -1) {}
  ~RepeatingBidi() override { ShutDownThreads(); }

  HANDLE RunDownloadThread() override { return StartThread(&RepeatingBidi::Download); }
  bool UpdateDataModelWithBidiInfo() override {
    ++m_iUpdates;
    return true;
  }
  bool UpdateDataModelWithCachedBidiInfo() override { return false; }
  bool ProvideCacheDataBytes(ByteBuffer&) override { return false; }
  bool UnpackCachedDataBytes(ByteBuffer&) override { return false; }

  bool Looping() const { return m_hLoopThread.load() != nullptr; }
  bool HasModel() const { return m_pDataModelObserverInterfaces.load() != nullptr; }

  std::atomic<int> m_iUpdates{0};

 private:
  static DWORD Download(LPVOID pv) {
    auto& ro = *static_cast<RepeatingBidi*>(pv);
    WaitForSingleObject(ro.m_hStopEvent, 10);
    ro.m_bBidiSuccessStatus = true;
    return 0;
  }
};

// The device's data source: hands the model its download object, as the
// device interface does; it may fail the model's start after that.
class RepeatingDevice : public DataSource {
 public:
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObservers) override {
    m_poObservers = &roObservers;
    m_oBidi.ForgetDataModel();
  }
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegrator) override {
    m_poIntegrator = &roIntegrator.GetCapabilitiesIntegrator();
  }
  void UpdateCurrentSettings(FeatureServices& roServices) override {
    m_oBidi.UpdateDataModel(m_poObservers, &roServices, m_poIntegrator);
    if (m_fFail) throw std::runtime_error("the device source fails");
  }

  RepeatingBidi m_oBidi;
  bool m_fFail = false;

 private:
  DataModelObserverInterfaces* m_poObservers = nullptr;
  ICapabilitiesIntegrator* m_poIntegrator = nullptr;
};

class DeviceProvider : public DataSourceProvider {
 public:
  void ProvideDataSources(DataSourceVector&) override {}
  DataSource* PeekDeviceDataSource() override { return &m_oDevice; }

  RepeatingDevice m_oDevice;
};

// Dispatches the thread's messages for about the time given or until the
// condition holds; answers the condition.
template <class Done>
bool PumpFor(int iMilliseconds, Done fnDone) {
  for (int i = 0; i < iMilliseconds / 5; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (fnDone()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

class UniversalWorkflowSheetsTest : public WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", m_oRoot.Root() + "/drive_c/flow/flowplug.dll",
                               std::filesystem::copy_options::overwrite_existing);
    m_hPrinter = AddFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    ASSERT_NE(m_pWorkflow, nullptr);
    m_pWorkflow->m_pDataSourceProvider = &m_oProvider;
  }
  void TearDown() override {
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_oProvider.ReleaseDataCache();
    WorkflowBindingTest::TearDown();
  }

  EmptyProvider m_oProvider;
  HANDLE m_hPrinter = nullptr;
  HMODULE m_hModule = nullptr;
  WorkflowBase* m_pWorkflow = nullptr;
};

TEST_F(UniversalWorkflowSheetsTest, TheDocumentSheetsBuildTheModelWithTheUIsSourcesAndAnswerSuccess) {
  CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, nullptr, 0);
  EXPECT_EQ(m_pWorkflow->HandleDocumentPropertySheets(&oGroup.Info(), 0), S_OK);
  EXPECT_NE(m_pWorkflow->GetDataModelManager(), nullptr);
}

TEST_F(UniversalWorkflowSheetsTest, ThePrinterSheetsBuildTheModelWithTheUIsSourcesAndAnswerSuccess) {
  CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, nullptr, 0);
  EXPECT_EQ(m_pWorkflow->HandleDevicePropertySheets(&oGroup.Info(), 0), S_OK);
  EXPECT_NE(m_pWorkflow->GetDataModelManager(), nullptr);
}

// Sheet after sheet on one workflow (the sheets' wrapper keeps it): each
// sheet gets a manager of its own kind, which makes its pages once; a sheet
// of the kind of the model reuses the model, one of the other kind gets the
// model of its kind (built the first time), the other put aside for
// whatever still shows it: at most one model per kind.
TEST_F(UniversalWorkflowSheetsTest, EachSheetGetsItsOwnManagerAndAModelOfItsKind) {
  struct Case {
    const char* pszName;
    std::vector<bool> vfDocument;  // the sheets in order
  } const kCases[] = {
      {"document, document", {true, true}},
      {"document, printer", {true, false}},
      {"printer, document", {false, true}},
      {"printer, printer", {false, false}},
      {"document, printer, document", {true, false, true}},
      {"printer, document, printer, document", {false, true, false, true}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_pWorkflow = nullptr;
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    ASSERT_NE(m_pWorkflow, nullptr);
    m_pWorkflow->m_pDataSourceProvider = &m_oProvider;
    auto& roUniversal = static_cast<UniversalWorkflow&>(*m_pWorkflow);
    std::vector<std::shared_ptr<UIManager>> vspManagers;
    std::vector<DataModelManager*> vpoModels;
    for (size_t i = 0; i < k.vfDocument.size(); ++i) {
      const bool kfDocument = k.vfDocument[i];
      SCOPED_TRACE(i);
      CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, nullptr, 0);
      ASSERT_EQ(kfDocument ? m_pWorkflow->HandleDocumentPropertySheets(&oGroup.Info(), 0)
                           : m_pWorkflow->HandleDevicePropertySheets(&oGroup.Info(), 0),
                S_OK);
      const std::shared_ptr<UIManager> kspManager = roUniversal.GetSharedUIManager();
      ASSERT_TRUE(kspManager);
      EXPECT_EQ(kspManager->getMode(), kfDocument ? UIMODE_DOCUMENT_PROPERTIES : UIMODE_PRINTER_PROPERTIES);
      for (const auto& krspEarlier : vspManagers) EXPECT_NE(kspManager, krspEarlier) << "a manager per sheet";
      DataModelManager* poModel = m_pWorkflow->GetDataModelManager();
      ASSERT_NE(poModel, nullptr);
      EXPECT_EQ(poModel->GetDataModelMode(), kfDocument ? DM::DM_MODE_DOCUMENT : DM::DM_MODE_DEVICE);
      if (i > 0) {
        EXPECT_EQ(poModel == vpoModels.back(), kfDocument == k.vfDocument[i - 1]) << "reused by its kind only";
      }
      // A kind seen before takes its model back: one model per kind.
      for (size_t j = 0; j < i; ++j) {
        if (k.vfDocument[j] == kfDocument) {
          EXPECT_EQ(poModel, vpoModels[j]) << "the model of sheet " << j;
        }
      }
      vspManagers.push_back(kspManager);
      vpoModels.push_back(poModel);
    }
    // The models put aside still stand (their pages and sources are alive).
    for (DataModelManager* po : vpoModels) EXPECT_NE(po->GetDataModelMode(), DM::DM_MODE_DOC_AND_DEVICE);
  }
}

// The device interface outlives the workflow's models: a model that goes,
// with the workflow or because it failed to start, first has the device's
// download objects stop and let go of it, so that no result they still
// post reaches it afterwards.
TEST_F(UniversalWorkflowSheetsTest, AModelThatGoesStopsTheDevicesDownloadObjectsFirst) {
  const struct {
    const char* pszName;
    bool fFail;
  } kCases[] = {{"the workflow goes", false}, {"the model fails to start", true}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszName);
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_pWorkflow = nullptr;
    DeviceProvider oProvider;
    RepeatingBidi& roBidi = oProvider.m_oDevice.m_oBidi;
    oProvider.m_oDevice.m_fFail = k.fFail;
    roBidi.SetRefreshRate(0);
    roBidi.Initialize(ThreadedBidi::UPDATE_REPEATEDLY, CXString(u"192.0.2.7"), nullptr, false);
    ASSERT_TRUE(roBidi.Looping());
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    ASSERT_NE(m_pWorkflow, nullptr);
    m_pWorkflow->m_pDataSourceProvider = &oProvider;
    CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, nullptr, 0);
    const HRESULT khr = m_pWorkflow->HandleDocumentPropertySheets(&oGroup.Info(), 0);
    if (k.fFail) {
      EXPECT_EQ(khr, E_FAIL);
    } else {
      ASSERT_EQ(khr, S_OK);
      // The results reach the model through the object's window.
      ASSERT_TRUE(PumpFor(int(ordantest::kuWorkBoundMs), [&] { return roBidi.m_iUpdates > 0; }));
      ReleaseWorkflowObject(m_hModule, m_pWorkflow);
      m_pWorkflow = nullptr;
    }
    ASSERT_FALSE(roBidi.Looping());
    ASSERT_FALSE(roBidi.HasModel());
    const int kiUpdates = roBidi.m_iUpdates;
    PumpFor(700, [] { return false; });
    EXPECT_EQ(roBidi.m_iUpdates, kiUpdates);
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_pWorkflow = nullptr;
  }
  GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
}

TEST_F(UniversalWorkflowSheetsTest, AMissingSheetBlockIsRefused) {
  EXPECT_EQ(m_pWorkflow->HandleDocumentPropertySheets(nullptr, 0), E_INVALIDARG);
  PROPSHEETUI_INFO oInfo{};
  EXPECT_EQ(m_pWorkflow->HandleDevicePropertySheets(&oInfo, 0), E_INVALIDARG);
  EXPECT_EQ(m_pWorkflow->GetDataModelManager(), nullptr);
}

}  // namespace
