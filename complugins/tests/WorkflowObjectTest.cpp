#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "WorkflowObject.h"
#include "WorkflowTestSupport.h"

using recordedreports::CountReports;
using recordedreports::MessageOf;

namespace {

class WorkflowObjectTest : public workflowtest::WorkflowBindingTest {};

constexpr const char16_t* kNotInitialized =
    u"Attempted to us a WorkflowObject that has not been successfully initialized.";

DataSourceProvider* SomeProvider() {
  static int s_iProviderStandIn;
  return reinterpret_cast<DataSourceProvider*>(&s_iProviderStandIn);
}

}  // namespace

TEST_F(WorkflowObjectTest, AnUnboundObjectRefusesEveryUseOfTheWorkflow) {
  HANDLE hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll"});
  {
    WorkflowObject oWorkflow(hPrinter);
    EXPECT_FALSE(oWorkflow.IsWorkflowInitialized());
    ByteBuffer oSettings;
    const struct {
      const char* label;
      std::function<void()> use;
    } uses[] = {
        {"GetWorkflowPtr", [&] { oWorkflow.GetWorkflowPtr(); }},
        {"GetProductDataObj", [&] { oWorkflow.GetProductDataObj(); }},
        {"GetWorkFlowType", [&] { oWorkflow.GetWorkFlowType(); }},
        {"UpdateRegistryWithDataModelData", [&] { oWorkflow.UpdateRegistryWithDataModelData(false, true); }},
        {"CacheDeviceSettingWithDatamodelData", [&] { oWorkflow.CacheDeviceSettingWithDatamodelData(oSettings); }},
        {"UpdatePublicAndPrivateDevmodeWithDataModelData",
         [&] { oWorkflow.UpdatePublicAndPrivateDevmodeWithDataModelData(); }},
        {"SetDataSourceProviderPtr with a provider", [&] { oWorkflow.SetDataSourceProviderPtr(SomeProvider()); }},
        // Refused before the argument is looked at: no report of a null one.
        {"SetDataSourceProviderPtr with none", [&] { oWorkflow.SetDataSourceProviderPtr(nullptr); }},
    };
    for (const auto& u : uses) {
      SCOPED_TRACE(u.label);
      recordedreports::ClearReports();
      EXPECT_THROW(u.use(), ExceptionWorkflowObjectNotInitialized);
      EXPECT_EQ(MessageOf(u.use), kNotInitialized);
      EXPECT_EQ(CountReports(u"pDataSourceProvider"), 0u);
      EXPECT_FALSE(oWorkflow.IsWorkflowInitialized());
    }
  }
  EXPECT_EQ(GetCachedWorkflowDllHandle(3), nullptr);
}

TEST_F(WorkflowObjectTest, ABoundObjectForwardsToItsWorkflow) {
  HANDLE hPrinter = AddFlowplugPrinter();
  WorkflowObject oWorkflow(hPrinter);
  ASSERT_TRUE(oWorkflow.IsWorkflowInitialized());
  auto* pTest = static_cast<TestWorkflow*>(oWorkflow.GetWorkflowPtr());
  EXPECT_EQ(pTest->m_hPrinter, hPrinter);
  EXPECT_EQ(oWorkflow.GetWorkFlowType(), 3u);
  EXPECT_EQ(oWorkflow.GetProductDataObj(), pTest->GetProductDataObj());

  const struct {
    bool fFirst, fSecond;
    int iRecorded;
  } flags[] = {{false, false, 0}, {false, true, 1}, {true, false, 2}, {true, true, 3}};
  for (const auto& f : flags) {
    SCOPED_TRACE(testing::Message() << f.fFirst << f.fSecond);
    EXPECT_EQ(oWorkflow.UpdateRegistryWithDataModelData(f.fFirst, f.fSecond), f.fSecond);
    EXPECT_EQ(pTest->m_iLastRegistryFlags, f.iRecorded);
  }
  ByteBuffer oSettings;
  EXPECT_FALSE(oWorkflow.CacheDeviceSettingWithDatamodelData(oSettings));
  EXPECT_EQ(pTest->m_pLastDeviceSettings, &oSettings);
  EXPECT_TRUE(oWorkflow.UpdatePublicAndPrivateDevmodeWithDataModelData());
  EXPECT_EQ(pTest->m_iDevmodeUpdates, 1);

  recordedreports::ClearReports();
  oWorkflow.SetDataSourceProviderPtr(SomeProvider());
  EXPECT_EQ(pTest->m_pDataSourceProvider, SomeProvider());
  EXPECT_EQ(CountReports(u"pDataSourceProvider"), 0u);
  oWorkflow.SetDataSourceProviderPtr(nullptr);
  EXPECT_EQ(pTest->m_pDataSourceProvider, nullptr) << "reported and stored";
  EXPECT_EQ(CountReports(u"pDataSourceProvider"), 1u);
}

TEST_F(WorkflowObjectTest, BindingAgainReleasingTwiceAndRebinding) {
  HANDLE hPrinter = AddFlowplugPrinter();
  WorkflowObject oWorkflow(hPrinter);
  ASSERT_TRUE(oWorkflow.IsWorkflowInitialized());
  WorkflowBase* pBound = oWorkflow.GetWorkflowPtr();
  const HMODULE hLibrary = GetCachedWorkflowDllHandle(3);

  recordedreports::ClearReports();
  EXPECT_FALSE(oWorkflow.InitializeWorkflow(hPrinter));
  EXPECT_EQ(CountReports(u"Called for an object that has already been initialized!"), 1u);
  EXPECT_TRUE(oWorkflow.InitializeWorkflowIfNotAlreadyInitialized(hPrinter));
  EXPECT_EQ(oWorkflow.GetWorkflowPtr(), pBound);
  EXPECT_EQ(LiveTestWorkflows(), 1) << "no second workflow";

  oWorkflow.ReleaseWorkflow();
  EXPECT_FALSE(oWorkflow.IsWorkflowInitialized());
  EXPECT_EQ(LiveTestWorkflows(), 0);
  oWorkflow.ReleaseWorkflow();
  EXPECT_EQ(LiveTestWorkflows(), 0);
  EXPECT_EQ(GetModuleHandleW(workflowtest::kFlowplugPath), hLibrary) << "the library stays loaded";
  EXPECT_THROW(oWorkflow.GetWorkflowPtr(), ExceptionWorkflowObjectNotInitialized);

  EXPECT_TRUE(oWorkflow.InitializeWorkflow(hPrinter));
  EXPECT_EQ(LiveTestWorkflows(), 1);
  EXPECT_EQ(GetCachedWorkflowDllHandle(3), hLibrary);
  {
    WorkflowObject oSecond(hPrinter);
    EXPECT_EQ(LiveTestWorkflows(), 2);
  }
  EXPECT_EQ(LiveTestWorkflows(), 1) << "destruction gives the workflow back";
}
