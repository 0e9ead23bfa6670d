#pragma once
// The fixture of the printer and driver tests that use the spooler
// stand-in's fault seam: a fresh platform root with an administrator, the
// seam reset before and after, the debug output recorded, and the printer
// handles the test keeps closed at its end.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../../utilities/debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "Printer.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "TestText.h"

namespace spooltest {

using ordantest::Str;
// A list of NUL-terminated names ended by an empty one.
inline std::u16string Multi(std::initializer_list<const char16_t*> names) {
  std::u16string list;
  for (const char16_t* name : names) list.append(name).push_back(u'\0');
  list.push_back(u'\0');
  return list;
}

inline size_t Lines(const std::u16string& text) { return ordantest::CountRecordedLinesContaining(text); }

class SpoolerSeamTest : public dbgtest::FreshRootTest {
 protected:
  void SetUp() override {
    dbgtest::FreshRootTest::SetUp();
    SpoolerSeamReset();
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  void TearDown() override {
    for (HANDLE h : m_handles) ClosePrinter(h);
    // Process-wide by printer name; the next root's printers of the same
    // name have other ports.
    Printer::m_PortCaches.clear();
    SpoolerSeamReset();
    dbgtest::FreshRootTest::TearDown();
  }
  // A local printer of the driver; its handle is closed at the end.
  HANDLE AddPrinter(const std::u16string& name, const std::u16string& driver = u"Ordan Driver",
                    const std::u16string& port = u"IP_10.0.0.5", DWORD dwAttributes = 0) {
    PRINTER_INFO_2W info{};
    std::u16string n = name, p = port, d = driver;
    info.pPrinterName = n.data();
    info.pPortName = p.data();
    info.pDriverName = d.data();
    info.Attributes = dwAttributes;
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(h, nullptr);
    if (h != nullptr) m_handles.push_back(h);
    return h;
  }
  // Installs a driver whose dependent files are the list given.
  static void InstallDriver(const std::u16string& name, const std::u16string& dependentFiles) {
    std::u16string n = name, path = u"C:\\D\\core.dll", files = dependentFiles;
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = n.data();
    info.pDriverPath = path.data();
    info.pDependentFiles = files.data();
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
  }
  std::vector<HANDLE> m_handles;
};

}  // namespace spooltest
