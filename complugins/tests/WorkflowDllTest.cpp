#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PluginModuleInstance.h"
#include "WorkflowTestSupport.h"

using recordedreports::CountReports;
using workflowtest::DwordBytes;
using workflowtest::kFlowplugPath;
using workflowtest::kNoExportsPath;
using workflowtest::ReadWorkflowDllValue;
using workflowtest::StoredValue;
using workflowtest::TestExport;
using workflowtest::WriteWorkflowDllValue;

namespace {

class WorkflowDllTest : public workflowtest::WorkflowBindingTest {};

constexpr const char16_t* kFailedReading = u"Failed reading XWorkflowDLL from PrinterDriverData";
constexpr const char16_t* kNotDword = u"XWorkflowDLL reg entry not of type REG_DWORD!";
constexpr const char16_t* kUnknownType = u"GetWorkflowObject: Unknown workflow type.";
constexpr const char16_t* kUnableToLoad = u"Unable to load the workflow DLL: ";

}  // namespace

// What the binding does with each stored "XWorkflowDLL" and driver files.
TEST_F(WorkflowDllTest, WorkflowTypeComesFromPrinterDataOrIsWorkedOutFromTheDriversFiles) {
  const std::vector<BYTE> kString3 = {'3', 0, 0, 0};
  const struct {
    const char* label;
    DWORD dwStoredType;  // 0: absent
    std::vector<BYTE> stored;
    std::vector<std::u16string> files;
    bool fBound;
    StoredValue after;  // type 0: still absent
    std::vector<const char16_t*> reports;
  } cases[] = {
      {"3 stored", REG_DWORD, DwordBytes(3), {u"C:\\D\\core.dll"}, true, {REG_DWORD, DwordBytes(3)}, {}},
      {"absent, flowplug among the files", 0, {}, {u"C:\\D\\core.dll", u"C:\\D\\FlowPlug.dll"}, true,
       {REG_DWORD, DwordBytes(3)}, {kFailedReading}},
      {"absent, none of the three", 0, {}, {u"C:\\D\\core.dll", u"C:\\D\\flow.dll"}, false, {}, {kFailedReading,
       kUnknownType}},
      {"a string", REG_SZ, kString3, {u"C:\\D\\flowplug.dll"}, true, {REG_DWORD, DwordBytes(3)},
       {kNotDword, kFailedReading}},
      {"0 stored", REG_DWORD, DwordBytes(0), {u"C:\\D\\flowplug.dll"}, true, {REG_DWORD, DwordBytes(3)},
       {kFailedReading}},
      // Printer data is outside input: a type past 3 counts as missing.
      {"7 stored", REG_DWORD, DwordBytes(7), {u"C:\\D\\flowplug.dll"}, true, {REG_DWORD, DwordBytes(3)},
       {kFailedReading}},
      {"three bytes", REG_DWORD, {3, 0, 0}, {u"C:\\D\\flowplug.dll"}, true, {REG_DWORD, DwordBytes(3)},
       {kFailedReading}},
      // The siblings are not part of this system: named, they fail to load.
      {"1 stored", REG_DWORD, DwordBytes(1), {u"C:\\D\\flowplug.dll"}, false, {REG_DWORD, DwordBytes(1)},
       {kUnableToLoad}},
      {"absent, flowwide among the files", 0, {}, {u"C:\\D\\flowwide.dll", u"C:\\D\\flowplug.dll"}, false,
       {REG_DWORD, DwordBytes(2)}, {kFailedReading, kUnableToLoad}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    recordedreports::ClearReports();
    HANDLE hPrinter = AddPrinterWithFiles(c.files);
    if (c.dwStoredType != 0) WriteWorkflowDllValue(hPrinter, c.dwStoredType, c.stored);

    HMODULE hModule = nullptr;
    WorkflowBase* pWorkflow = nullptr;
    GetWorkflowObject(hPrinter, hModule, pWorkflow, 0);
    EXPECT_EQ(pWorkflow != nullptr, c.fBound);
    EXPECT_EQ(hModule != nullptr, c.fBound);
    const StoredValue after = ReadWorkflowDllValue(hPrinter);
    EXPECT_EQ(after.dwType, c.after.dwType);
    EXPECT_EQ(after.bytes, c.after.bytes);
    for (const char16_t* pszReport : {kFailedReading, kNotDword, kUnknownType, kUnableToLoad}) {
      const bool fExpected = std::find(c.reports.begin(), c.reports.end(), pszReport) != c.reports.end();
      EXPECT_EQ(CountReports(pszReport), fExpected ? 1u : 0u) << ordantest::Narrow(std::u16string(pszReport));
    }
    if (pWorkflow != nullptr) {
      EXPECT_EQ(hModule, GetModuleHandleW(kFlowplugPath));
      EXPECT_EQ(pWorkflow->GetWorkFlowType(), 3u);
      EXPECT_EQ(static_cast<TestWorkflow*>(pWorkflow)->m_hPrinter, hPrinter);
      EXPECT_EQ(static_cast<TestWorkflow*>(pWorkflow)->m_iSetPrinterHandleCalls, 1);
      ReleaseWorkflowObject(hModule, pWorkflow);
      EXPECT_EQ(LiveTestWorkflows(), 0);
    }
    for (DWORD dwType = 1; dwType <= 3; ++dwType) {
      if (dwType != 3 || !c.fBound) {
        EXPECT_EQ(GetCachedWorkflowDllHandle(dwType), nullptr) << dwType;
      }
      SetCachedWorkflowDllHandle(dwType, nullptr);
    }
  }
  EXPECT_EQ(CountReports(u"Unable to load the workflow DLL: C:\\flow\\flowwide.dll."), 1u);
}

TEST_F(WorkflowDllTest, TheLibraryIsLoadedOncePerProcessAndStaysWhileObjectsComeAndGo) {
  HANDLE hFirst = AddFlowplugPrinter();
  HANDLE hSecond = AddFlowplugPrinter();
  WriteWorkflowDllValue(hFirst, REG_DWORD, DwordBytes(3));
  WriteWorkflowDllValue(hSecond, REG_DWORD, DwordBytes(3));

  HMODULE hFirstModule = nullptr;
  WorkflowBase* pFirst = nullptr;
  GetWorkflowObject(hFirst, hFirstModule, pFirst, 0);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(GetCachedWorkflowDllHandle(3), hFirstModule);
  WCHAR name[MAX_PATH] = {};
  GetModuleFileNameW(hFirstModule, name, MAX_PATH);
  EXPECT_EQ(std::u16string(name), kFlowplugPath) << "loaded from the binding's folder";

  // Gone from the disk: a second load would fail, the cached one serves.
  std::filesystem::remove(m_oRoot.Root() + "/drive_c/flow/flowplug.dll");
  HMODULE hSecondModule = nullptr;
  WorkflowBase* pSecond = nullptr;
  GetWorkflowObject(hSecond, hSecondModule, pSecond, 0);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(hSecondModule, hFirstModule);
  EXPECT_NE(pSecond, pFirst);
  EXPECT_EQ(static_cast<TestWorkflow*>(pSecond)->m_hPrinter, hSecond);
  EXPECT_EQ(LiveTestWorkflows(), 2);

  // A caller that holds an object gets nothing new, not even a look at the printer.
  recordedreports::ClearReports();
  HANDLE hNone = AddPrinterWithFiles({u"C:\\D\\core.dll"});
  HMODULE hHeld = hFirstModule;
  GetWorkflowObject(hNone, hHeld, pFirst, 0);
  EXPECT_EQ(hHeld, hFirstModule);
  EXPECT_EQ(ReadWorkflowDllValue(hNone).dwType, 0u);
  EXPECT_EQ(GetDebugMessageManager().GetRecordedLines().size(), 0u);
  EXPECT_EQ(LiveTestWorkflows(), 2);

  ReleaseWorkflowObject(hFirstModule, pFirst);
  ReleaseWorkflowObject(hSecondModule, pSecond);
  EXPECT_EQ(LiveTestWorkflows(), 0);
  EXPECT_NE(pFirst, nullptr) << "the caller's variables are left alone";
  EXPECT_EQ(GetModuleHandleW(kFlowplugPath), hFirstModule) << "releasing objects keeps the library";
  SetCachedWorkflowDllHandle(3, nullptr);
  EXPECT_EQ(GetModuleHandleW(kFlowplugPath), nullptr) << "the slot held the one reference";
}

TEST_F(WorkflowDllTest, FailedBindingsReleaseTheLibraryOnceAndLeaveTheSlotEmpty) {
  const struct {
    const char* label;
    const char16_t* folder;
    const char16_t* path;
    bool fFailCreation;
    const char16_t* report;
  } cases[] = {
      {"no export", u"C:\\noexports\\", kNoExportsPath, false, u"GetProcAddress failed for 'GetWorkflowObject'"},
      {"no object", u"C:\\flow\\", kFlowplugPath, true, u"GetWorkflowObj failed for: C:\\flow\\flowplug.dll."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    recordedreports::ClearReports();
    SetWorkflowDllFolderForTesting(CXString(c.folder));
    HANDLE hPrinter = AddFlowplugPrinter();
    WriteWorkflowDllValue(hPrinter, REG_DWORD, DwordBytes(3));
    // The test's own reference shows how many the binding gave back.
    const HMODULE hOwn = LoadLibraryExW(c.path, nullptr, 0);
    ASSERT_NE(hOwn, nullptr);
    TestExport<TestWorkflowFailCreationExport>(hOwn, "TestWorkflowFailCreation")(c.fFailCreation);

    HMODULE hModule = nullptr;
    WorkflowBase* pWorkflow = nullptr;
    GetWorkflowObject(hPrinter, hModule, pWorkflow, 0);
    EXPECT_EQ(pWorkflow, nullptr);
    EXPECT_EQ(hModule, nullptr);
    EXPECT_EQ(GetCachedWorkflowDllHandle(3), nullptr);
    EXPECT_EQ(CountReports(c.report), 1u);
    EXPECT_EQ(GetModuleHandleW(c.path), hOwn) << "released once: the test's reference is left";
    TestExport<TestWorkflowFailCreationExport>(hOwn, "TestWorkflowFailCreation")(0);
    EXPECT_TRUE(FreeLibrary(hOwn));
    EXPECT_EQ(GetModuleHandleW(c.path), nullptr);
  }
}

TEST_F(WorkflowDllTest, ReleasingNeedsAModuleAnObjectAndTheExport) {
  HANDLE hPrinter = AddFlowplugPrinter();
  HMODULE hModule = nullptr;
  WorkflowBase* pWorkflow = nullptr;
  GetWorkflowObject(hPrinter, hModule, pWorkflow, 0);
  ASSERT_NE(pWorkflow, nullptr);
  recordedreports::ClearReports();

  HMODULE hNullModule = nullptr;
  WorkflowBase* pNullWorkflow = nullptr;
  ReleaseWorkflowObject(hNullModule, pWorkflow);
  ReleaseWorkflowObject(hModule, pNullWorkflow);
  EXPECT_EQ(LiveTestWorkflows(), 1);
  EXPECT_EQ(GetDebugMessageManager().GetRecordedLines().size(), 0u);

  // A library without the export cannot destroy the object: reported, kept.
  HMODULE hNoExports = LoadLibraryExW(kNoExportsPath, nullptr, 0);
  ASSERT_NE(hNoExports, nullptr);
  ReleaseWorkflowObject(hNoExports, pWorkflow);
  EXPECT_EQ(CountReports(u"GetProcAddress() failed for ReleaseWorkflowObject()."), 1u);
  EXPECT_EQ(LiveTestWorkflows(), 1);
  EXPECT_TRUE(FreeLibrary(hNoExports));

  ReleaseWorkflowObject(hModule, pWorkflow);
  EXPECT_EQ(LiveTestWorkflows(), 0);
}

namespace {

// The marks of the binding in the utilities library's performance set, with
// the measurement switched on for the test's time.
class MeasuredBinding {
 public:
  MeasuredBinding()
      : m_roScopes(GetUtilsDllPerformanceScopes()),
        m_fWasRequested(m_roScopes.m_fPerformanceLoggingRequested),
        m_cBefore(m_roScopes.m_vpScopeEntries.size()) {
    m_roScopes.m_fPerformanceLoggingRequested = true;
  }
  ~MeasuredBinding() { m_roScopes.m_fPerformanceLoggingRequested = m_fWasRequested; }
  MeasuredBinding(const MeasuredBinding&) = delete;
  MeasuredBinding& operator=(const MeasuredBinding&) = delete;
  // The names of the records of "GetWorkflowObject" since the start, each
  // ended as it was opened.
  std::vector<std::u16string> Marks() const {
    std::vector<std::u16string> v;
    for (size_t i = m_cBefore; i < m_roScopes.m_vpScopeEntries.size(); ++i) {
      const PerformanceScopeDataType& kro = *m_roScopes.m_vpScopeEntries[i];
      if (kro.m_strFunctionName != u"GetWorkflowObject") continue;
      EXPECT_TRUE(kro.m_fScopeEnded);
      v.push_back(kro.m_strName);
    }
    return v;
  }

 private:
  PerformanceScopes& m_roScopes;
  bool m_fWasRequested;
  size_t m_cBefore;
};

// The binding's reports of a caught failure are made only when the module
// handle is not known; the test program's is, so it goes for a while.
class NoModuleInstance {
 public:
  NoModuleInstance() : m_hSaved(ghInstance) { ghInstance = nullptr; }
  ~NoModuleInstance() { ghInstance = m_hSaved; }
  NoModuleInstance(const NoModuleInstance&) = delete;
  NoModuleInstance& operator=(const NoModuleInstance&) = delete;

 private:
  HINSTANCE m_hSaved;
};

void FailAsThePrinterWould(HANDLE) { X_THROW(ExceptionPrinterFailure, u"the printer went away"); }

}  // namespace

TEST_F(WorkflowDllTest, WhileMeasuringTheBindingRecordsItsScopeAndEachStepItReaches) {
  const struct {
    const char* label;
    bool fStored;  // "XWorkflowDLL" holds 3
    std::vector<std::u16string> marks;
  } cases[] = {
      {"stored", true, {u"", u"load the workflow DLL", u"get the workflow object", u"set the printer handle"}},
      {"worked out", false,
       {u"", u"WFT_UNKNOWN", u"load the workflow DLL", u"get the workflow object", u"set the printer handle"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HANDLE hPrinter = AddFlowplugPrinter();
    if (c.fStored) WriteWorkflowDllValue(hPrinter, REG_DWORD, DwordBytes(3));
    HMODULE hModule = nullptr;
    WorkflowBase* pWorkflow = nullptr;
    {
      MeasuredBinding oMeasured;
      GetWorkflowObject(hPrinter, hModule, pWorkflow, 0);
      EXPECT_EQ(oMeasured.Marks(), c.marks);
    }
    ASSERT_NE(pWorkflow, nullptr);
    ReleaseWorkflowObject(hModule, pWorkflow);
    SetCachedWorkflowDllHandle(3, nullptr);
  }
  // Not measuring, nothing is recorded.
  const size_t cBefore = GetUtilsDllPerformanceScopes().m_vpScopeEntries.size();
  if (!GetUtilsDllPerformanceScopes().IsPerformanceLoggingRequested()) {
    HANDLE hPrinter = AddFlowplugPrinter();
    HMODULE hModule = nullptr;
    WorkflowBase* pWorkflow = nullptr;
    GetWorkflowObject(hPrinter, hModule, pWorkflow, 0);
    ASSERT_NE(pWorkflow, nullptr);
    ReleaseWorkflowObject(hModule, pWorkflow);
    EXPECT_EQ(GetUtilsDllPerformanceScopes().m_vpScopeEntries.size(), cBefore);
  }
}

TEST_F(WorkflowDllTest, APrinterFailureInsideTheBindingReleasesTheObjectAndTheLibraryAndIsReportedWithoutTheModule) {
  for (bool fModuleKnown : {true, false}) {
    SCOPED_TRACE(fModuleKnown ? "module known" : "module not known");
    recordedreports::ClearReports();
    HANDLE hPrinter = AddFlowplugPrinter();
    WriteWorkflowDllValue(hPrinter, REG_DWORD, DwordBytes(3));
    // The test's own reference keeps the library's counters readable.
    const HMODULE hOwn = LoadLibraryExW(kFlowplugPath, nullptr, 0);
    ASSERT_NE(hOwn, nullptr);
    TestExport<TestWorkflowOnSetPrinterHandleExport>(hOwn, "TestWorkflowOnSetPrinterHandle")(&FailAsThePrinterWould);

    HMODULE hModule = nullptr;
    WorkflowBase* pWorkflow = nullptr;
    {
      std::unique_ptr<NoModuleInstance> apoNoModule(fModuleKnown ? nullptr : new NoModuleInstance());
      EXPECT_NO_THROW(GetWorkflowObject(hPrinter, hModule, pWorkflow, 0));
    }
    EXPECT_EQ(pWorkflow, nullptr);
    EXPECT_EQ(hModule, nullptr);
    EXPECT_EQ(GetCachedWorkflowDllHandle(3), nullptr);
    EXPECT_EQ(TestExport<TestWorkflowLiveObjectsExport>(hOwn, "TestWorkflowLiveObjects")(), 0)
        << "the object went back before the library";
    EXPECT_EQ(CountReports(u"GetWorkflowObject: failed because the printer went away"), fModuleKnown ? 0u : 1u);
    EXPECT_EQ(GetModuleHandleW(kFlowplugPath), hOwn) << "released once: the test's reference is left";
    TestExport<TestWorkflowOnSetPrinterHandleExport>(hOwn, "TestWorkflowOnSetPrinterHandle")(nullptr);
    EXPECT_TRUE(FreeLibrary(hOwn));
    EXPECT_EQ(GetModuleHandleW(kFlowplugPath), nullptr);
  }
}

TEST_F(WorkflowDllTest, DriverFilesThatCannotBeReadGiveNoTypeAndAreReportedWithoutTheModule) {
  HANDLE hClosed = AddFlowplugPrinter();
  ASSERT_TRUE(ClosePrinter(hClosed));
  m_vhPrinters.erase(std::find(m_vhPrinters.begin(), m_vhPrinters.end(), hClosed));
  const struct {
    const char* label;
    HANDLE hPrinter;
  } cases[] = {{"no printer handle", nullptr}, {"a closed printer handle", hClosed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (bool fModuleKnown : {true, false}) {
      recordedreports::ClearReports();
      std::unique_ptr<NoModuleInstance> apoNoModule(fModuleKnown ? nullptr : new NoModuleInstance());
      EXPECT_EQ(CacheWorkflowDllName(c.hPrinter), 0u);
      apoNoModule.reset();
      EXPECT_EQ(CountReports(u"CacheWorkflowDllName: failed because "), fModuleKnown ? 0u : 1u) << fModuleKnown;
    }
  }
}
