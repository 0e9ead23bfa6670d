// A module that carries the shared plug-in code, loaded and unloaded: its
// delay-load hook refuses a call made before the entry point, binds from the
// module's folder before the drivers' version-3 folder, records each library
// once and unloads them in recording order with the module; the janitor
// releases the objects a host kept; the module's performance set reads the
// debug configuration at load; the workflow libraries it bound go with it,
// and its job-data manager sees the collection of the program's.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CodeModules.h"
#include "FreshPlatformRoot.h"
#include "PlatformDelayLoad.h"
#include "PlatformPath.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "VirtualizedPDevJobDataMgr.h"

using namespace recordedreports;

namespace {

constexpr DWORD kdwModuleNotFound = 0xC06D007Eu;  // the platform's delay-load failure
constexpr DWORD kdwFamilyException = 1;           // the module's ExceptionDelayLoadDllLoadFailure

typedef void (*ReleaseObserver)(void* pvContext, LONG lRemaining);

std::vector<std::string> gvUnloaded;
std::vector<DWORD> gvLateCallResults;
void RecordLateCall(DWORD dwResult) { gvLateCallResults.push_back(dwResult); }
void RecordUnload(const char* pszTag) { gvUnloaded.emplace_back(pszTag); }

struct ReleaseCount {
  int iReleases = 0;
  LONG lLastRemaining = -1;
};
void CountRelease(void* pvContext, LONG lRemaining) {
  auto* p = static_cast<ReleaseCount*>(pvContext);
  ++p->iReleases;
  p->lLastRemaining = lRemaining;
}

// The modules are built into a folder beside the test program.
std::string BuiltModulesFolder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string() + "/complugins-modules/";
}

template <class F>
F Export(HMODULE hModule, const char* pszName) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
}

class PlugInModuleUnloadTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    gvUnloaded.clear();
    ASSERT_TRUE(m_oRoot.Enter("plugtest", u"tester", true));
    m_strModuleFolder = u"C:\\Program Files\\Ordan\\PlugTest";
    WCHAR szDrivers[MAX_PATH] = {};
    DWORD cbNeeded = 0;
    ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(szDrivers),
                                           sizeof(szDrivers), &cbNeeded));
    m_strVersion3Folder = std::u16string(szDrivers) + u"\\3";
    for (const std::u16string& krstrFolder : {m_strModuleFolder, m_strVersion3Folder})
      std::filesystem::create_directories(plat::ToHostPath(krstrFolder.c_str()));
    Place("plugtest.dll", m_strModuleFolder, u"plugtest.dll");
  }
  void TearDown() override {
    UnloadModule();
    m_oRoot.Leave();
  }

  // A built file copied into a folder of the platform under a name.
  void Place(const char* pszBuilt, const std::u16string& krstrFolder, const char16_t* pszName) {
    std::filesystem::copy_file(BuiltModulesFolder() + pszBuilt,
                               plat::ToHostPath((krstrFolder + u"\\" + pszName).c_str()),
                               std::filesystem::copy_options::overwrite_existing);
  }
  void PlaceProbe(const std::u16string& krstrFolder, const char16_t* pszName) {
    Place("dlprobe.dll", krstrFolder, pszName);
  }
  static std::string Ansi(const std::u16string& krstr) { return std::string(krstr.begin(), krstr.end()); }
  std::string InModuleFolder(const char* pszName) { return Ansi(m_strModuleFolder) + "\\" + pszName; }
  std::string InVersion3Folder(const char* pszName) { return Ansi(m_strVersion3Folder) + "\\" + pszName; }

  void LoadModule() {
    m_hModule = LoadLibraryExW((m_strModuleFolder + u"\\plugtest.dll").c_str(), nullptr, 0);
    ASSERT_NE(m_hModule, nullptr);
  }
  void UnloadModule() {
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
    m_hModule = nullptr;
  }

  DWORD Bind(const char* pszDll, const char* pszProc, FARPROC* ppfn = nullptr) {
    FARPROC pfnUnused = nullptr;
    return Export<DWORD (*)(LPCSTR, LPCSTR, FARPROC*)>(m_hModule, "PlugTestBind")(pszDll, pszProc,
                                                                                  ppfn ? ppfn : &pfnUnused);
  }
  std::string Recorded() {
    char achNames[256] = {};
    Export<void (*)(char*, size_t)>(m_hModule, "PlugTestRecordedLibraries")(achNames, sizeof(achNames));
    return achNames;
  }
  // Gives the bound library its tag through the module's own binding.
  void TagUnload(const char* pszDll, const char* pszTag) {
    FARPROC pfn = nullptr;
    ASSERT_EQ(Bind(pszDll, "ProbeReportUnloadTo", &pfn), 0u);
    reinterpret_cast<void (*)(void (*)(const char*), const char*)>(reinterpret_cast<void (*)()>(pfn))(&RecordUnload,
                                                                                                   pszTag);
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::u16string m_strModuleFolder;
  std::u16string m_strVersion3Folder;
  HMODULE m_hModule = nullptr;
};

TEST_F(PlugInModuleUnloadTest, ADelayLoadBeforeTheEntryPointIsRefusedAndLoadsNothing) {
  PlaceProbe(m_strModuleFolder, u"dlprobe.dll");
  LoadModule();
  EXPECT_EQ(Export<DWORD (*)()>(m_hModule, "PlugTestEarlyCallResult")(), kdwModuleNotFound);
  // Refused at the start of the binding and again before the load.
  EXPECT_EQ(CountReports(u"XDliNotifyHook2: DllDelayLoader Fatal Error: A delay loaded dll has been accessed before "
                         u"DllMain(DLL_PROCESS_ATTACH) has completed"),
            2u);
  EXPECT_EQ(CountReports(u"unreachable code"), 2u);
  EXPECT_EQ(GetModuleHandleA(InModuleFolder("dlprobe.dll").c_str()), nullptr);
  EXPECT_EQ(Recorded(), "");
  // Once the entry point ran, the same call is served.
  FARPROC pfn = nullptr;
  ASSERT_EQ(Bind("dlprobe.dll", "ProbeAnswer", &pfn), 0u);
  EXPECT_EQ(reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(pfn))(), 7);
  EXPECT_EQ(Recorded(), "dlprobe.dll");
}

TEST_F(PlugInModuleUnloadTest, ADelayLoadAfterTheLoaderIsGoneIsRefusedAndLoadsNothing) {
  PlaceProbe(m_strModuleFolder, u"dlprobe.dll");
  LoadModule();
  gvLateCallResults.clear();
  Export<void (*)(void (*)(DWORD))>(m_hModule, "PlugTestReportLateCallTo")(&RecordLateCall);
  ClearReports();
  UnloadModule();
  EXPECT_EQ(gvLateCallResults, std::vector<DWORD>{kdwModuleNotFound});
  EXPECT_EQ(CountReports(u"XDliNotifyHook2: DllDelayLoader Fatal Error: A delay loaded dll has been accessed after "
                         u"the DllDelayLoader's destructor had been callled."),
            2u);
  EXPECT_EQ(CountReports(u"Move the source file that declares that object to the front of the module's build order"),
            2u);
  EXPECT_EQ(GetModuleHandleA("dlprobe.dll"), nullptr);
}

TEST_F(PlugInModuleUnloadTest, TheModulesFolderWinsOverTheDriversVersion3Folder) {
  struct Case {
    const char* name;
    bool fInModuleFolder;
    bool fInVersion3Folder;
    DWORD dwResult;
    const char* pszLoadedFrom;  // "module", "version 3" or ""
  };
  const Case kCases[] = {
      {"in both", true, true, 0, "module"},
      {"module folder only", true, false, 0, "module"},
      {"version-3 folder only", false, true, 0, "version 3"},
      {"nowhere", false, false, kdwFamilyException, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearReports();
    std::error_code ec;
    std::filesystem::remove(plat::ToHostPath((m_strModuleFolder + u"\\dlprobe.dll").c_str()), ec);
    std::filesystem::remove(plat::ToHostPath((m_strVersion3Folder + u"\\dlprobe.dll").c_str()), ec);
    if (c.fInModuleFolder) PlaceProbe(m_strModuleFolder, u"dlprobe.dll");
    if (c.fInVersion3Folder) PlaceProbe(m_strVersion3Folder, u"dlprobe.dll");
    LoadModule();
    EXPECT_EQ(Bind("dlprobe.dll", "ProbeAnswer"), c.dwResult);
    EXPECT_EQ(GetModuleHandleA(InModuleFolder("dlprobe.dll").c_str()) != nullptr,
              std::string(c.pszLoadedFrom) == "module");
    EXPECT_EQ(GetModuleHandleA(InVersion3Folder("dlprobe.dll").c_str()) != nullptr,
              std::string(c.pszLoadedFrom) == "version 3");
    EXPECT_EQ(Recorded(), c.dwResult == 0 ? "dlprobe.dll" : "");
    if (c.dwResult != 0) {
      EXPECT_EQ(CountReports(u"Delay load of DLL failed during LoadLibrary for: "), 1u);
      EXPECT_EQ(CountReports(u"*Throwing* ExceptionDelayLoadDllLoadFailure: Failed to load dlprobe.dll. Make sure the "
                             u"DLL exists, is valid, and that you have included the following on the linker command "
                             u"line: /DELAYLOAD:dlprobe.dll /DELAY:UNLOAD"),
                1u);
    }
    // Each place tried is traced.
    EXPECT_EQ(CountReports(u"plugtest.dll: Delay loading DLL: dlprobe.dll (C:\\Program Files\\Ordan\\PlugTest\\dlprobe.dll)"),
              1u);
    // The version-3 place: traced when tried, and named by the failure report.
    const size_t cVersion3Lines = std::string(c.pszLoadedFrom) == "module" ? 0u : c.dwResult == 0 ? 1u : 2u;
    EXPECT_EQ(CountReports(u"\\3\\dlprobe.dll"), cVersion3Lines);
    UnloadModule();
    EXPECT_EQ(GetModuleHandleA("dlprobe.dll"), nullptr) << "unloaded with the module";
    EXPECT_EQ(CountReports(u"plugtest.dll: Released Delay Loaded dll, dlprobe.dll"), c.dwResult == 0 ? 1u : 0u);
  }
}

TEST_F(PlugInModuleUnloadTest, EachLibraryIsRecordedOnceAndUnloadedOnceInRecordingOrder) {
  struct Case {
    const char* name;
    std::vector<const char*> vBindings;  // in this order, each bound through two imports
    const char* pszRecorded;
    std::vector<std::string> vUnloaded;
  };
  const Case kCases[] = {
      {"alpha first", {"alpha.dll", "beta.dll", "alpha.dll"}, "alpha.dll|beta.dll", {"alpha", "beta"}},
      {"beta first", {"beta.dll", "alpha.dll", "beta.dll"}, "beta.dll|alpha.dll", {"beta", "alpha"}},
  };
  PlaceProbe(m_strModuleFolder, u"alpha.dll");
  PlaceProbe(m_strModuleFolder, u"beta.dll");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    gvUnloaded.clear();
    LoadModule();
    for (const char* pszDll : c.vBindings) EXPECT_EQ(Bind(pszDll, "ProbeAnswer"), 0u);
    TagUnload("alpha.dll", "alpha");
    TagUnload("beta.dll", "beta");
    EXPECT_EQ(Recorded(), c.pszRecorded);
    EXPECT_TRUE(gvUnloaded.empty());
    UnloadModule();
    EXPECT_EQ(gvUnloaded, c.vUnloaded);
    EXPECT_EQ(GetModuleHandleA("alpha.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("beta.dll"), nullptr);
  }
}

TEST_F(PlugInModuleUnloadTest, ALibraryAlreadyInTheProcessIsTakenWithAReferenceOfItsOwn) {
  PlaceProbe(m_strVersion3Folder, u"dlprobe.dll");
  PlaceProbe(m_strModuleFolder, u"dlprobe.dll");
  // Loaded from the version-3 folder before the module asks.
  const HMODULE hEarlier = LoadLibraryExA(InVersion3Folder("dlprobe.dll").c_str(), nullptr, 0);
  ASSERT_NE(hEarlier, nullptr);
  LoadModule();
  FARPROC pfn = nullptr;
  ASSERT_EQ(Bind("dlprobe.dll", "ProbeAnswer", &pfn), 0u);
  EXPECT_EQ(plat::GetModuleOfAddress(reinterpret_cast<const void*>(pfn)), hEarlier);
  EXPECT_EQ(GetModuleHandleA(InModuleFolder("dlprobe.dll").c_str()), nullptr);
  UnloadModule();
  EXPECT_EQ(GetModuleHandleA(InVersion3Folder("dlprobe.dll").c_str()), hEarlier) << "our reference stays";
  EXPECT_TRUE(FreeLibrary(hEarlier));
  EXPECT_EQ(GetModuleHandleA("dlprobe.dll"), nullptr);
}

TEST_F(PlugInModuleUnloadTest, UnloadReleasesEachProviderStillHeldExactlyOnce) {
  struct Case {
    const char* name;
    // Per provider at unload; 0: released by the host before. (One held twice
    // would outlive the module with its last reference.)
    std::vector<int> vRefsHeld;
  };
  const Case kCases[] = {
      {"one provider held", {1}},
      {"one held, one gone", {0, 1}},
      {"two held, one gone", {1, 1, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearReports();
    LoadModule();
    const auto pfnCreate = Export<void* (*)(ReleaseObserver, void*)>(m_hModule, "PlugTestCreateProvider");
    const auto pfnAddRef = Export<void (*)(void*)>(m_hModule, "PlugTestAddRefProvider");
    const auto pfnRelease = Export<void (*)(void*)>(m_hModule, "PlugTestReleaseProvider");
    std::vector<ReleaseCount> vCounts(c.vRefsHeld.size());
    size_t cHeld = 0;
    for (size_t i = 0; i < c.vRefsHeld.size(); ++i) {
      void* pvProvider = pfnCreate(&CountRelease, &vCounts[i]);
      for (int j = 1; j < c.vRefsHeld[i]; ++j) pfnAddRef(pvProvider);
      if (c.vRefsHeld[i] == 0) pfnRelease(pvProvider);
      cHeld += c.vRefsHeld[i] != 0 ? 1 : 0;
      vCounts[i] = ReleaseCount{};
    }
    EXPECT_EQ(Export<size_t (*)()>(m_hModule, "PlugTestTrackedCount")(), cHeld);
    UnloadModule();
    for (size_t i = 0; i < c.vRefsHeld.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(vCounts[i].iReleases, c.vRefsHeld[i] != 0 ? 1 : 0);
      if (c.vRefsHeld[i] != 0) {
        EXPECT_EQ(vCounts[i].lLastRemaining, c.vRefsHeld[i] - 1);
      }
    }
    EXPECT_EQ(CountReports(u"(iterTObjectPtrToErase != m_setTObjectPtrs.end())"), 0u);
  }
}

TEST_F(PlugInModuleUnloadTest, PerformanceSetIsOnOnlyWithALogFileAndThePerfCategory) {
  struct Case {
    const char* name;
    const char16_t* pszLogFileName;
    const char16_t* pszCategories;
    bool fRequested;
  };
  const Case kCases[] = {
      {"perf with an empty log file name", u"", u"perf", false},
      {"perf with a log file", u"C:\\Logs\\plugtest.log", u"perf", true},
      {"all with a log file", u"C:\\Logs\\plugtest.log", u"errors,all", true},
      {"neither with a log file", u"C:\\Logs\\plugtest.log", u"errors", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    const std::u16string strLog = c.pszLogFileName, strCategories = c.pszCategories;
    RegSetValueExW(hKey, u"LogFileName", 0, REG_SZ, reinterpret_cast<const BYTE*>(strLog.c_str()),
                   static_cast<DWORD>((strLog.size() + 1) * sizeof(char16_t)));
    RegSetValueExW(hKey, u"IncludedMsgCategories", 0, REG_SZ, reinterpret_cast<const BYTE*>(strCategories.c_str()),
                   static_cast<DWORD>((strCategories.size() + 1) * sizeof(char16_t)));
    RegCloseKey(hKey);
    LoadModule();
    EXPECT_EQ(Export<bool (*)()>(m_hModule, "PlugTestPerformanceLoggingRequested")(), c.fRequested);
    UnloadModule();
  }
}

}  // namespace

TEST_F(PlugInModuleUnloadTest, TheWorkflowLibraryTheModuleBoundIsFreedWithIt) {
  const std::u16string kstrFlowFolder = u"C:\\flow";
  std::filesystem::create_directories(plat::ToHostPath(kstrFlowFolder.c_str()));
  Place("../ticketsvc-modules/exports/flowplug.dll", kstrFlowFolder, u"flowplug.dll");
  const HANDLE hPrinter = ordantest::AddTestPrinter(u"PlugTest workflow printer");
  ASSERT_NE(hPrinter, nullptr);
  DWORD dwType = 3;
  ASSERT_EQ(SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"XWorkflowDLL", REG_DWORD,
                              reinterpret_cast<BYTE*>(&dwType), sizeof(dwType)),
            static_cast<DWORD>(ERROR_SUCCESS));
  LoadModule();
  const HMODULE hLibrary = Export<HMODULE (*)(HANDLE, LPCWSTR)>(m_hModule, "PlugTestBindWorkflowLibrary")(
      hPrinter, u"C:\\flow\\");
  ASSERT_NE(hLibrary, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"C:\\flow\\flowplug.dll"), hLibrary) << "the object went, the library stays";
  UnloadModule();
  EXPECT_EQ(GetModuleHandleW(u"C:\\flow\\flowplug.dll"), nullptr);
  ClosePrinter(hPrinter);
}

TEST_F(PlugInModuleUnloadTest, AJobDataManagerOfTheModuleSeesTheCollectionOfTheProgramsManagers) {
  constexpr ULONGLONG kullXps = 0x400;
  const HANDLE hKey = reinterpret_cast<HANDLE>(ULONG_PTR(0x1000));
  const HANDLE hOtherKey = reinterpret_cast<HANDLE>(ULONG_PTR(0x2000));
  const HANDLE hPrinter = reinterpret_cast<HANDLE>(ULONG_PTR(0x77));
  VirtualizedPDevJobDataMgr oOwn(hKey, hPrinter, 5, kullXps);
  ASSERT_NE(oOwn.GetVirtualPDevPropertyBags(), nullptr);
  oOwn.StorePDevItemViaVirtualizedPDev(16, LONG(1234));
  LoadModule();
  const auto pfnCollection =
      Export<const void* (*)(HANDLE, HANDLE, DWORD, ULONGLONG, LONG, LONG*)>(m_hModule, "PlugTestJobDataCollection");
  const struct {
    const char* label;
    HANDLE hKey;
    LONG lValueSize;  // of item 16; -1 absent
  } kaCases[] = {{"the same key", hKey, 4}, {"another key", hOtherKey, -1}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.label);
    LONG lValueSize = 0;
    EXPECT_EQ(pfnCollection(c.hKey, hPrinter, 5, kullXps, 16, &lValueSize), oOwn.GetVirtualPDevPropertyBags());
    EXPECT_EQ(lValueSize, c.lValueSize);
  }
  EXPECT_TRUE(oOwn.ReleaseVirtualPDevPropertyBag());
}
