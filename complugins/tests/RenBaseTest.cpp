#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "CodeModules.h"
#include "CoreDriverDevmode.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "RecordedReports.h"
#include "RenBase.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "WorkflowTestSupport.h"

namespace {

using recordedreports::CountReports;
using recordedreports::Str;

// The rendering base as the concrete rendering classes see it.
class ProbeRenBase : public RenBase {
 public:
  ProbeRenBase() : RenBase(nullptr) {}
  void ProvideDataSources(DataSourceVector& /*rvDataSources*/) override {}
  HRESULT ProcessVerticalFeaturesRequiringJobRedirection() override { return S_OK; }
  HMODULE OrdanUi() const { return m_hOrdanUI; }
  void SetHandle(HANDLE h) { m_hPostScriptHandle = h; }
  DWORD CreatorThread() const { return m_dwCreatorThreadId; }
};

constexpr const char16_t* kRenFolder = u"C:\\ren\\";
constexpr const char16_t* kRenDlgplug = u"C:\\ren\\dlgplug.dll";
constexpr const char16_t* kRenFlowplug = u"C:\\ren\\flowplug.dll";

// The rendering code runs in a module of C:\ren\; dlgplug (and the tests'
// workflow library it binds) is installed there, or a library without the
// export, or nothing.
class RenBaseTest : public workflowtest::WorkflowBindingTest {
 protected:
  enum class Install { Dlgplug, WithoutExport, Nothing };

  void SetUp() override {
    WorkflowBindingTest::SetUp();
    RenBase::SetOrdanUiFolderForTesting(CXString(kRenFolder));
  }
  void TearDown() override {
    if (m_hHeldFlowplug != nullptr) FreeLibrary(m_hHeldFlowplug);
    RenBase::SetOrdanUiFolderForTesting(CXString());
    WorkflowBindingTest::TearDown();
  }
  void InstallInRenFolder(Install eInstall) {
    const std::string strTarget = m_oRoot.Root() + "/drive_c/ren";
    std::filesystem::create_directories(strTarget);
    const std::string strFlow = TestProgramFolder() + "/ticketsvc-modules/exports/flowplug.dll";
    std::filesystem::copy_file(strFlow, strTarget + "/flowplug.dll");
    if (eInstall == Install::Dlgplug)
      std::filesystem::copy_file(TestProgramFolder() + "/dlgplug.dll", strTarget + "/dlgplug.dll");
    else if (eInstall == Install::WithoutExport)
      std::filesystem::copy_file(strFlow, strTarget + "/dlgplug.dll");
    // Held by the test, so that its counts stay readable after the base went.
    m_hHeldFlowplug = LoadLibraryExW(kRenFlowplug, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(m_hHeldFlowplug, nullptr);
  }
  int LiveRenWorkflows() const {
    const auto pfnLive =
        workflowtest::TestExport<TestWorkflowLiveObjectsExport>(m_hHeldFlowplug, "TestWorkflowLiveObjects");
    return pfnLive != nullptr ? pfnLive() : -1;
  }

  HMODULE m_hHeldFlowplug = nullptr;
};

TEST_F(RenBaseTest, ConstructionStartsWithoutLibraryOrModelOnTheCreatingThread) {
  ProbeRenBase oBase;
  EXPECT_EQ(oBase.OrdanUi(), nullptr);
  EXPECT_EQ(oBase.m_apWorkflowWrapperWithRenderingDataModel, nullptr);
  EXPECT_EQ(oBase.CreatorThread(), GetCurrentThreadId());
  EXPECT_EQ(oBase.GetApplicationFeatureServices(nullptr, nullptr), nullptr);
  EXPECT_EQ(Str(CXString(RenBase::kszOrdanUiModuleName)), u"dlgplug.dll");
}

TEST_F(RenBaseTest, TwoModelBuildsLoadDlgplugOnceAndTheSecondModelReplacesTheFirst) {
  InstallInRenFolder(Install::Dlgplug);
  HANDLE hPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, 0);
  {
    ProbeRenBase oBase;
    ASSERT_TRUE(oBase.InstantiateDataModelAndValidatePrintTimeDevmode(hPrinter, oDevmode.Get(), nullptr));
    const HMODULE khLoaded = oBase.OrdanUi();
    ASSERT_NE(khLoaded, nullptr);
    EXPECT_EQ(GetModuleHandleW(kRenDlgplug), khLoaded) << "loaded by full path from the module's own folder";
    const WorkflowObjectWithReusableDataModel* kpFirst = oBase.m_apWorkflowWrapperWithRenderingDataModel.get();
    ASSERT_NE(kpFirst, nullptr);
    EXPECT_EQ(kpFirst->m_iLockCount, 1);
    EXPECT_TRUE(kpFirst->IsWorkflowInitialized());
    EXPECT_EQ(LiveRenWorkflows(), 1);

    ASSERT_TRUE(oBase.InstantiateDataModelAndValidatePrintTimeDevmode(hPrinter, oDevmode.Get(), nullptr));
    EXPECT_EQ(oBase.OrdanUi(), khLoaded);
    EXPECT_NE(oBase.m_apWorkflowWrapperWithRenderingDataModel, nullptr);
    EXPECT_EQ(LiveRenWorkflows(), 1) << "the first model went with its workflow";
    // One load reference only: one FreeLibrary of the base's unloads it.
  }
  // The model went while its code was still loaded, then the library.
  EXPECT_EQ(LiveRenWorkflows(), 0);
  EXPECT_EQ(GetModuleHandleW(kRenDlgplug), nullptr);
}

TEST_F(RenBaseTest, TheCallerMayDropTheModelBeforeTheBaseGoes) {
  InstallInRenFolder(Install::Dlgplug);
  HANDLE hPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDevmode(CoreDriverKind::Gpd, 0);
  ProbeRenBase oBase;
  ASSERT_TRUE(oBase.InstantiateDataModelAndValidatePrintTimeDevmode(hPrinter, oDevmode.Get(), nullptr));
  oBase.m_apWorkflowWrapperWithRenderingDataModel.reset();
  EXPECT_EQ(LiveRenWorkflows(), 0);
  EXPECT_NE(GetModuleHandleW(kRenDlgplug), nullptr) << "only the destructor frees the library";
}

TEST_F(RenBaseTest, AMissingLibraryOrExportGivesNoModelAndIsReported) {
  const struct {
    const char* pszCase;
    Install eInstall;
    const char16_t* pszReport;
    bool fLibraryHeld;
  } kaCases[] = {
      {"no dlgplug", Install::Nothing, u"LoadLibraryEx() failed for 'C:\\ren\\dlgplug.dll':", false},
      {"no export", Install::WithoutExport,
       u"GetProcAddress() failed for OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode: ", true},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    std::filesystem::remove_all(m_oRoot.Root() + "/drive_c/ren");
    if (m_hHeldFlowplug != nullptr) FreeLibrary(m_hHeldFlowplug);
    InstallInRenFolder(kroCase.eInstall);
    recordedreports::ClearReports();
    {
      ProbeRenBase oBase;
      EXPECT_FALSE(oBase.InstantiateDataModelAndValidatePrintTimeDevmode(AddFlowplugPrinter(), nullptr, nullptr));
      EXPECT_EQ(CountReports(kroCase.pszReport), 1u);
      EXPECT_EQ(oBase.OrdanUi() != nullptr, kroCase.fLibraryHeld);
      EXPECT_EQ(oBase.m_apWorkflowWrapperWithRenderingDataModel, nullptr);
      // A second call loads no second time and keeps answering false.
      EXPECT_FALSE(oBase.InstantiateDataModelAndValidatePrintTimeDevmode(AddFlowplugPrinter(), nullptr, nullptr));
    }
    EXPECT_EQ(GetModuleHandleW(kRenDlgplug), nullptr);
  }
}

TEST_F(RenBaseTest, AnInvalidPrinterHandleGivesNoModel) {
  InstallInRenFolder(Install::Dlgplug);
  for (HANDLE hPrinter : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
    recordedreports::ClearReports();
    ProbeRenBase oBase;
    EXPECT_FALSE(oBase.InstantiateDataModelAndValidatePrintTimeDevmode(hPrinter, nullptr, nullptr));
    EXPECT_EQ(CountReports(u"which is invalid. Look back through the call stack"), 1u);
    EXPECT_EQ(LiveRenWorkflows(), 0) << "nothing was created";
  }
}

TEST_F(RenBaseTest, TheExportCutsFullLengthDeviceAndFormNames) {
  InstallInRenFolder(Install::Dlgplug);
  HANDLE hPrinter = AddFlowplugPrinter();
  CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, 0);
  for (WCHAR& rch : oDevmode.Get()->dmDeviceName) rch = u'D';
  for (WCHAR& rch : oDevmode.Get()->dmFormName) rch = u'F';
  ProbeRenBase oBase;
  ASSERT_TRUE(oBase.InstantiateDataModelAndValidatePrintTimeDevmode(hPrinter, oDevmode.Get(), nullptr));
  EXPECT_EQ(std::u16string(oDevmode.Get()->dmDeviceName), std::u16string(31, u'D'));
  EXPECT_EQ(std::u16string(oDevmode.Get()->dmFormName), std::u16string(31, u'F'));
}

TEST_F(RenBaseTest, TheDestructorClosesOnlyAValidHandle) {
  for (HANDLE h : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
    ProbeRenBase oBase;
    oBase.SetHandle(h);
  }
  const HANDLE khEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(khEvent, nullptr);
  {
    ProbeRenBase oBase;
    oBase.SetHandle(khEvent);
  }
  EXPECT_FALSE(CloseHandle(khEvent)) << "already closed";
}

}  // namespace
