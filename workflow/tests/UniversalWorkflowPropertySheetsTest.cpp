// The universal workflow's property sheets: panelkit's UI manager makes the
// pages for the core driver's sheet group, the UI's data sources join the
// model the workflow builds for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreDriverPropSheets.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "DataSourceProvider.h"
#include "UniversalWorkflow.h"
#include "WorkflowTestSupport.h"

namespace {

using workflowtest::WorkflowBindingTest;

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

TEST_F(UniversalWorkflowSheetsTest, AMissingSheetBlockIsRefused) {
  EXPECT_EQ(m_pWorkflow->HandleDocumentPropertySheets(nullptr, 0), E_INVALIDARG);
  PROPSHEETUI_INFO oInfo{};
  EXPECT_EQ(m_pWorkflow->HandleDevicePropertySheets(&oInfo, 0), E_INVALIDARG);
  EXPECT_EQ(m_pWorkflow->GetDataModelManager(), nullptr);
}

}  // namespace
