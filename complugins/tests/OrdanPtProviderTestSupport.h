#pragma once
// A bound print ticket provider as the tests of the provider and of its
// handlers meet it: made as the UI plug-in's class factory makes it, bound to
// flowplug printers of the tests' workflow library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "CoreDriverDevmode.h"
#include "OrdanPtProvider.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "Printer.h"
#include "PrivatePartDevmode.h"
#include "SpoolerFaultSeam.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"

namespace ptprovidertest {

// A provider made as the class factory makes one: constructor, the query
// for the caller's interface, then one Release of the constructor's
// reference. The caller holds the only reference.
inline IPrintOemPrintTicketProvider* CreateAsClassFactory() {
  auto* poProvider = new OrdanPtProvider();
  void* pv = nullptr;
  const HRESULT hr = poProvider->QueryInterface(IID_IPrintOemPrintTicketProvider, &pv);
  poProvider->Release();
  return hr == S_OK ? static_cast<IPrintOemPrintTicketProvider*>(pv) : nullptr;
}

using ticketprinter::DevmodeWithPrivatePart;

class OrdanPtProviderTest : public workflowtest::WorkflowBindingTest {
 protected:
  void TearDown() override {
    SpoolerSeamReset();
    plat::SetExecutablePathForTesting(nullptr);
    WorkflowBindingTest::TearDown();
  }

  // A flowplug printer of a driver name no other test uses (the driver
  // capability word is cached per driver for the process); "xPDL" set when
  // given. Extra files join the driver's dependent files; the driver names
  // the data file when one is given. The core driver is the Unidrv one, or
  // the PostScript one.
  HANDLE AddProviderPrinter(const char16_t* pszPdl, bool fWorkflowLibrary = true,
                            const std::vector<std::u16string>& kvExtraFiles = {},
                            std::u16string strDataFile = {}, bool fPostScriptCore = false) {
    static int s_iDriver = 0;
    const std::u16string driver = u"Provider Driver " + std::u16string(1, char16_t(u'A' + s_iDriver % 26)) +
                                  std::u16string(1, char16_t(u'a' + (s_iDriver / 26) % 26));
    ++s_iDriver;
    std::u16string name = u"Printer of " + driver,
                   path = fPostScriptCore ? u"C:\\D\\pscript5.dll" : u"C:\\D\\unidrv.dll",
                   config = fPostScriptCore ? u"C:\\D\\ps5ui.dll" : u"C:\\D\\unidrvui.dll";
    std::vector<std::u16string> vFiles = {path};
    if (fWorkflowLibrary) vFiles.push_back(u"C:\\D\\FLOWPLUG.DLL");
    vFiles.insert(vFiles.end(), kvExtraFiles.begin(), kvExtraFiles.end());
    std::u16string list = workflowtest::FileList(vFiles);
    std::u16string driverName = driver, port = u"LPT1:";
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = driverName.data();
    info.pDriverPath = path.data();
    info.pConfigFile = config.data();
    info.pDependentFiles = list.data();
    if (!strDataFile.empty()) info.pDataFile = strDataFile.data();
    EXPECT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    PRINTER_INFO_2W printerInfo{};
    printerInfo.pPrinterName = name.data();
    printerInfo.pPortName = port.data();
    printerInfo.pDriverName = driverName.data();
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printerInfo));
    EXPECT_NE(h, nullptr);
    if (h == nullptr) return nullptr;
    m_vhPrinters.push_back(h);
    if (pszPdl != nullptr) {
      const std::u16string units = std::u16string(pszPdl) + u'\0';
      EXPECT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)units.data(),
                                  DWORD(units.size() * sizeof(char16_t))),
                0u);
    }
    return h;
  }

  struct BindResult {
    HRESULT hr = E_UNEXPECTED;
    INT cNamespaces = -1;
    BSTR* pNamespaces = reinterpret_cast<BSTR*>(1);
    OEMPTOPTS eOptions = OEMPT_NOSNAPSHOT;
  };
  static BindResult Bind(IPrintOemPrintTicketProvider* poProvider, HANDLE hPrinter, INT version = 1) {
    BindResult r;
    r.hr = poProvider->BindPrinter(hPrinter, version, &r.eOptions, &r.cNamespaces, &r.pNamespaces);
    return r;
  }
  static std::u16string TakeNamespaces(BindResult& r) {
    std::u16string s;
    if (r.pNamespaces == nullptr) return s;
    for (INT n = 0; n < r.cNamespaces; ++n) {
      if (r.pNamespaces[n] != nullptr) s += r.pNamespaces[n];
      SysFreeString(r.pNamespaces[n]);
    }
    CoTaskMemFree(r.pNamespaces);
    r.pNamespaces = nullptr;
    return s;
  }
};

}  // namespace ptprovidertest
