#pragma once
// The sample product's printer, whose model the real workflow plug-in
// (copied from beside the program) builds, in a platform root of its own,
// and one DEVMODE session of the driver settings interface on a DEVMODE of
// it for the process: made once (a model takes a good part of a second), it
// serves every input. The driver's message boxes are answered at once,
// away from standard error: their answer is what counts here.
#include <filesystem>
#include <string>

#include "CXString.h"
#include "ClassFactory.h"
#include "CoreDriverDevmode.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "IOrdanDriverSettingsHelper.h"
#include "MessageBoxPresenter.h"
#include "OrdanPrintDriverApiHandler.h"
#include "OrdanUiClassFactory.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "PrintOemUI.h"
#include "PrivatePartDevmode.h"
#include "Registry.h"
#include "SampleProductData.h"
#include "Spooler.h"
#include "WorkflowDllTestSeam.h"

namespace fuzzsupport {

struct SettingsSession {
  std::u16string strPrinter;
  IOrdanDriverSettingsHelper* poHelper = nullptr;
};

inline const SettingsSession& SampleSettingsSession(const char* pszRootName,
                                                   const std::function<void(HANDLE)>& krfnConfigure = {}) {
  static const SettingsSession s_oSession = [&] {
    constexpr LONG klKey = 0x5e77;
    const std::string kstrRoot = MakePlatformRoot(pszRootName, true);
    std::filesystem::create_directories(kstrRoot + "/drive_c/flow");
    std::filesystem::copy_file(ProgramFolder() + "/flowplug.dll", kstrRoot + "/drive_c/flow/flowplug.dll",
                               std::filesystem::copy_options::overwrite_existing);
    SetWorkflowDllFolderForTesting(CXString(u"C:\\flow\\"));
    plat::SetProcessKind(plat::ProcessKind::Application);
    SettingsSession oSession;
    oSession.strPrinter = u"Settings Fuzz Printer";
    const std::u16string kstrFiles(u"C:\\D\\unidrv.dll\0C:\\D\\FLOWPLUG.DLL\0\0", 34);
    HANDLE h = AddPrinterWithDriver(oSession.strPrinter, u"Settings Fuzz Driver", u"", kstrFiles, u"");
    CHECK(sampleproduct::SetIdentity(h, u"xps"));
    CHECK(sampleproduct::InstallPackage(h, ORDAN_FUZZ_PRODUCT_DATA));
    CoreDriverDevmode oDevmode = ticketprinter::DevmodeWithPrivatePart();
    PRINTER_INFO_8W oInfo8{oDevmode.Get()};
    CHECK(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&oInfo8), 0));
    if (krfnConfigure) krfnConfigure(h);
    PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
    ClosePrinter(h);
    HKEY hKey = nullptr;
    CHECK(RegCreateKeyExW(HKEY_LOCAL_MACHINE, OrdanPrintDriverApiHandler::kszAccessKeysKey, 0, nullptr, 0, KEY_WRITE,
                          nullptr, &hKey, nullptr) == ERROR_SUCCESS);
    const DWORD kdwKey = DWORD(klKey);
    RegSetValueExW(hKey, OrdanPrintDriverApiHandler::kszFullAccessKey1, 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&kdwKey), sizeof(kdwKey));
    RegCloseKey(hKey);
    plat::SetMessageBoxPresenter(
        [](const plat::MessageBoxRequest& kroRequest) { return plat::DefaultMessageBoxAnswer(kroRequest.uType); });
    void* pvFactory = nullptr;
    CHECK(OrdanUiGetClassObject(CLSID_OEMUI, IID_IClassFactory, &pvFactory) == S_OK);
    auto* poFactory = static_cast<IClassFactory*>(pvFactory);
    void* pv = nullptr;
    CHECK(poFactory->CreateInstance(nullptr, IID_IOrdanDriverSettingsHelper, &pv) == S_OK);
    poFactory->Release();
    oSession.poHelper = static_cast<IOrdanDriverSettingsHelper*>(pv);
    // The session and the DEVMODE it writes live for the process.
    static CoreDriverDevmode* s_poDevmode = new CoreDriverDevmode(ticketprinter::DevmodeWithPrivatePart());
    CHECK(oSession.poHelper->CreateDevmodeSessionObject(klKey, oSession.strPrinter.c_str(), s_poDevmode->Get()) ==
          S_OK);
    return oSession;
  }();
  return s_oSession;
}

}  // namespace fuzzsupport
