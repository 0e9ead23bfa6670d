// The universal workflow's property sheets: panelkit's UI manager makes the
// pages for the core driver's sheet group, the UI's data sources join the
// model the workflow builds for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CoreDriverPropSheets.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "DataSourceProvider.h"
#include "DataModelManager.h"
#include "UIData.h"
#include "UIManager.h"
#include "UniversalWorkflow.h"
#include "WorkflowTestSupport.h"

namespace {

using workflowtest::WorkflowBindingTest;
namespace DM = DataModelIds;

// Provides no source of its own: the model holds the UI's sources alone.
class EmptyProvider : public DataSourceProvider {
 public:
  void ProvideDataSources(DataSourceVector&) override {}
};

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

TEST_F(UniversalWorkflowSheetsTest, AMissingSheetBlockIsRefused) {
  EXPECT_EQ(m_pWorkflow->HandleDocumentPropertySheets(nullptr, 0), E_INVALIDARG);
  PROPSHEETUI_INFO oInfo{};
  EXPECT_EQ(m_pWorkflow->HandleDevicePropertySheets(&oInfo, 0), E_INVALIDARG);
  EXPECT_EQ(m_pWorkflow->GetDataModelManager(), nullptr);
}

}  // namespace
