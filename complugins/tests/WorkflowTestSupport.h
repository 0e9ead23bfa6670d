#pragma once
// The fixture of the workflow binding tests: a fresh platform root with the
// tests' own workflow libraries copied into it ("C:\flow\flowplug.dll" with
// the exports, "C:\noexports\flowplug.dll" without), the binding pointed at
// C:\flow\, debug reports recorded, printers of drivers with chosen files.
// The binding's cache is emptied at the end, which unloads the libraries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CodeModules.h"
#include "FreshPlatformRoot.h"
#include "FreshProcessStatuses.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "PlatformVersion.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestProcess.h"
#include "TestWorkflow.h"
#include "WorkflowDll.h"
#include "WorkflowDllTestSeam.h"

namespace workflowtest {

constexpr const char16_t* kFlowplugPath = u"C:\\flow\\flowplug.dll";
constexpr const char16_t* kNoExportsPath = u"C:\\noexports\\flowplug.dll";

// A list of NUL-terminated names ended by an empty one.
inline std::u16string FileList(const std::vector<std::u16string>& names) {
  std::u16string list;
  for (const auto& name : names) list.append(name).push_back(u'\0');
  list.push_back(u'\0');
  return list;
}

// The printer-data value "XWorkflowDLL"; type 0 when it is absent.
struct StoredValue {
  DWORD dwType = 0;
  std::vector<BYTE> bytes;
};

inline StoredValue ReadWorkflowDllValue(HANDLE hPrinter) {
  StoredValue value;
  BYTE buffer[64] = {};
  DWORD dwNeeded = 0;
  DWORD dwType = 0;
  if (GetPrinterDataExW(hPrinter, u"PrinterDriverData", u"XWorkflowDLL", &dwType, buffer, sizeof(buffer),
                        &dwNeeded) != ERROR_SUCCESS)
    return value;
  value.dwType = dwType;
  value.bytes.assign(buffer, buffer + dwNeeded);
  return value;
}

inline void WriteWorkflowDllValue(HANDLE hPrinter, DWORD dwType, const std::vector<BYTE>& bytes) {
  ASSERT_EQ(SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"XWorkflowDLL", dwType,
                              const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
            static_cast<DWORD>(ERROR_SUCCESS));
}

inline std::vector<BYTE> DwordBytes(DWORD dw) {
  return {BYTE(dw), BYTE(dw >> 8), BYTE(dw >> 16), BYTE(dw >> 24)};
}

template <class Function>
Function TestExport(HMODULE hModule, const char* pszName) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
}

class WorkflowBindingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("workflow", u"workflow-admin", true));
    ordantest::ForgetLowRightsStatuses();
    // Each test's printers are new: a driver name an earlier test used keeps
    // no capabilities of that test's printer.
    PrintDriver::m_CapabilityCaches.ClearCache();
    const std::string strModules = TestProgramFolder() + "/ticketsvc-modules/";
    for (const auto& [variant, folder] : {std::pair<const char*, const char*>{"exports", "flow"},
                                          std::pair<const char*, const char*>{"noexports", "noexports"}}) {
      const std::string strTarget = m_oRoot.Root() + "/drive_c/" + folder;
      std::filesystem::create_directories(strTarget);
      std::filesystem::copy_file(strModules + variant + "/flowplug.dll", strTarget + "/flowplug.dll");
    }
    SetWorkflowDllFolderForTesting(CXString(u"C:\\flow\\"));
    recordedreports::ClearReports();
  }
  void TearDown() override {
    for (DWORD dwType = 1; dwType <= 3; ++dwType) SetCachedWorkflowDllHandle(dwType, nullptr);
    SetWorkflowDllFolderForTesting(CXString());
    for (HANDLE h : m_vhPrinters) ClosePrinter(h);
    EXPECT_EQ(GetModuleHandleW(kFlowplugPath), nullptr) << "the cache held the only reference";
    EXPECT_EQ(GetModuleHandleW(kNoExportsPath), nullptr);
    m_oRoot.Leave();
  }

  // A printer of a driver of its own whose dependent files are those given.
  HANDLE AddPrinterWithFiles(const std::vector<std::u16string>& files) {
    const std::u16string name = u"Printer " + std::u16string(1, char16_t(u'A' + m_vhPrinters.size()));
    const std::u16string kstrDriver = u"Driver of " + name;
    EXPECT_TRUE(ordantest::AddTestPrinterDriver(kstrDriver, u"C:\\D\\core.dll", FileList(files)));
    HANDLE h = ordantest::AddTestPrinter(name.c_str(), u"LPT1:", kstrDriver.c_str());
    EXPECT_NE(h, nullptr);
    if (h != nullptr) m_vhPrinters.push_back(h);
    return h;
  }
  HANDLE AddFlowplugPrinter() { return AddPrinterWithFiles({u"C:\\D\\core.dll", u"C:\\D\\FLOWPLUG.DLL"}); }
  // The spooler's handle test looks for the library of this code among the
  // driver's files: its name in C:\D.
  static std::u16string ThisCodeLibraryFile() {
    return u"C:\\D\\" +
           recordedreports::Str(OrdanUtilities::getFileNameFromFullPath(OrdanUtilities::getModuleName()));
  }
  // A printer of the workflow plug-in and this code's library, its driver
  // installed.
  HANDLE AddInstalledFlowplugPrinter() {
    HANDLE h = AddPrinterWithFiles({u"C:\\D\\core.dll", u"C:\\D\\FLOWPLUG.DLL", ThisCodeLibraryFile()});
    if (h != nullptr) PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
    return h;
  }

  static int LiveTestWorkflows() {
    HMODULE hModule = GetModuleHandleW(kFlowplugPath);
    if (hModule == nullptr) return 0;
    const auto pfnLive = TestExport<TestWorkflowLiveObjectsExport>(hModule, "TestWorkflowLiveObjects");
    return pfnLive != nullptr ? pfnLive() : -1;
  }

  static std::string TestProgramFolder() { return ordantest::TestProgramFolder(); }

  ordantest::FreshPlatformRoot m_oRoot;
  std::vector<HANDLE> m_vhPrinters;
};

}  // namespace workflowtest
