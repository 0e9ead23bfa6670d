// Every name operation of the driver settings interface on an open DEVMODE
// session, with any name and value text: the input is "name=value" (bytes
// widened to UTF-16; a first "=" splits, a missing one leaves the value
// empty; the integer is the value read as a decimal number). One session on
// a DEVMODE of the sample product's printer, whose model the real workflow
// plug-in builds, serves every input: made once (a model takes a good part
// of a second), it starts each input from the printer's defaults. Beyond
// "no crash": every call
// answers S_OK or a failure code, an answer's text and list are there, a
// list ends with its null pointer after its count, and a write-only setting
// never hands out a text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

namespace {

constexpr LONG klFuzzKey = 0x5e77;
namespace R = OrdanSettingsApiResult;

std::u16string g_strPrinter;

void WriteAccessKey() {
  HKEY hKey = nullptr;
  CHECK(RegCreateKeyExW(HKEY_LOCAL_MACHINE, OrdanPrintDriverApiHandler::kszAccessKeysKey, 0, nullptr, 0,
                        KEY_WRITE, nullptr, &hKey, nullptr) == ERROR_SUCCESS);
  const DWORD kdwKey = DWORD(klFuzzKey);
  RegSetValueExW(hKey, OrdanPrintDriverApiHandler::kszFullAccessKey1, 0, REG_DWORD,
                 reinterpret_cast<const BYTE*>(&kdwKey), sizeof(kdwKey));
  RegCloseKey(hKey);
}

void SetUp() {
  const std::string kstrRoot = fuzzsupport::MakePlatformRoot("settings-api-names", true);
  std::filesystem::create_directories(kstrRoot + "/drive_c/flow");
  std::filesystem::copy_file(fuzzsupport::ProgramFolder() + "/flowplug.dll",
                             kstrRoot + "/drive_c/flow/flowplug.dll",
                             std::filesystem::copy_options::overwrite_existing);
  SetWorkflowDllFolderForTesting(CXString(u"C:\\flow\\"));
  plat::SetProcessKind(plat::ProcessKind::Application);
  g_strPrinter = u"Settings Fuzz Printer";
  const std::u16string kstrFiles(u"C:\\D\\unidrv.dll\0C:\\D\\FLOWPLUG.DLL\0\0", 34);
  HANDLE h = fuzzsupport::AddPrinterWithDriver(g_strPrinter, u"Settings Fuzz Driver", u"", kstrFiles, u"");
  CHECK(sampleproduct::SetIdentity(h, u"xps"));
  CHECK(sampleproduct::InstallPackage(h, ORDAN_FUZZ_PRODUCT_DATA));
  CoreDriverDevmode oDevmode = ticketprinter::DevmodeWithPrivatePart();
  PRINTER_INFO_8W oInfo8{oDevmode.Get()};
  CHECK(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&oInfo8), 0));
  PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
  ClosePrinter(h);
  WriteAccessKey();
  // A call that fails inside tells the user in a message box, which the
  // headless desktop writes to standard error: its answer is what counts here.
  plat::SetMessageBoxPresenter(
      [](const plat::MessageBoxRequest& kroRequest) { return plat::DefaultMessageBoxAnswer(kroRequest.uType); });
}

IOrdanDriverSettingsHelper* NewHelper() {
  void* pvFactory = nullptr;
  CHECK(OrdanUiGetClassObject(CLSID_OEMUI, IID_IClassFactory, &pvFactory) == S_OK);
  auto* poFactory = static_cast<IClassFactory*>(pvFactory);
  void* pv = nullptr;
  CHECK(poFactory->CreateInstance(nullptr, IID_IOrdanDriverSettingsHelper, &pv) == S_OK);
  poFactory->Release();
  return static_cast<IOrdanDriverSettingsHelper*>(pv);
}

bool Answered(HRESULT hr) { return hr == S_OK || FAILED(hr); }

void CheckList(HRESULT hr, LPCWSTR* ppsz, LONG lCount) {
  CHECK(Answered(hr));
  if (hr != S_OK) return;
  CHECK(ppsz != nullptr && lCount >= 0);
  for (LONG i = 0; i < lCount; ++i) CHECK(ppsz[i] != nullptr);
  CHECK(ppsz[lCount] == nullptr);
}

LONG Decimal(const std::u16string& krstr) {
  long long ll = 0;
  bool fNegative = false;
  size_t i = 0;
  if (i < krstr.size() && krstr[i] == u'-') {
    fNegative = true;
    ++i;
  }
  for (; i < krstr.size() && krstr[i] >= u'0' && krstr[i] <= u'9' && ll < 0x7fffffffLL; ++i)
    ll = ll * 10 + (krstr[i] - u'0');
  return LONG(fNegative ? -ll : ll);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetUp(), true);
  (void)kfReady;
  std::u16string strName, strValue;
  bool fValue = false;
  for (size_t i = 0; i < size; ++i) {
    const char16_t kc = char16_t(data[i]);
    if (!fValue && kc == u'=') {
      fValue = true;
      continue;
    }
    (fValue ? strValue : strName).push_back(kc);
  }
  const LPCWSTR kpszName = strName.c_str();
  const LPCWSTR kpszValue = strValue.c_str();

  // The session and the DEVMODE it writes live for the process.
  static CoreDriverDevmode* s_poDevmode = new CoreDriverDevmode(ticketprinter::DevmodeWithPrivatePart());
  static IOrdanDriverSettingsHelper* s_poHelper = [] {
    IOrdanDriverSettingsHelper* po = NewHelper();
    CHECK(po->CreateDevmodeSessionObject(klFuzzKey, g_strPrinter.c_str(), s_poDevmode->Get()) == S_OK);
    return po;
  }();
  IOrdanDriverSettingsHelper* poHelper = s_poHelper;
  CHECK(poHelper->RestoreDefaults() == S_OK);

  LPCWSTR pszText = nullptr;
  BOOLEAN fSpecified = 0, fBoolean = 0, fSupported = 0;
  LONG lValue = 0, lMinimum = 0, lMaximum = 0, lCount = 0;
  LPCWSTR* ppszList = nullptr;

  HRESULT hr = poHelper->GetStringOrKeywordValue(kpszName, &pszText, &fSpecified);
  CHECK(Answered(hr));
  if (hr == S_OK) CHECK(pszText != nullptr);
  if (hr == R::kWriteOnly) CHECK(pszText == nullptr);
  CHECK(Answered(poHelper->IsFeatureSupported(kpszName, &fSupported)));
  hr = poHelper->GetSupportedKeywordValues(kpszName, &ppszList, &lCount);
  CheckList(hr, ppszList, lCount);
  CHECK(Answered(poHelper->GetIntValue(kpszName, &lValue, &fSpecified)));
  CHECK(Answered(poHelper->GetBooleanValue(kpszName, &fBoolean, &fSpecified)));
  CHECK(Answered(poHelper->GetSupportedIntValues(kpszName, &lMinimum, &lMaximum)));
  hr = poHelper->GetSupportedCharacters(kpszName, &pszText);
  CHECK(Answered(hr));
  if (hr == S_OK) CHECK(pszText != nullptr);
  CHECK(Answered(poHelper->StartMassFeatureSetOperation()));
  bool fChanged = false;
  for (const HRESULT khrSet : {poHelper->SetStringOrKeywordValue(kpszName, kpszValue),
                               poHelper->SetIntValue(kpszName, Decimal(strValue)),
                               poHelper->SetBooleanValue(kpszName, BOOLEAN(strValue.size() & 1))}) {
    CHECK(Answered(khrSet));
    fChanged = fChanged || khrSet == S_OK;
  }
  CHECK(Answered(poHelper->CompleteMassFeatureSetOperation()));
  // After the changes: read again, then unspecify and, when a change was
  // taken, write the DEVMODE (most names are no setting's: writing the
  // whole DEVMODE for each was half of an input's time).
  hr = poHelper->GetStringOrKeywordValue(kpszName, &pszText, &fSpecified);
  CHECK(Answered(hr));
  if (hr == S_OK) CHECK(pszText != nullptr);
  fChanged = poHelper->UnspecifyAttribute(kpszName) == S_OK || fChanged;
  if (fChanged) CHECK(Answered(poHelper->Apply()));
  hr = poHelper->GetSupportedFeatures(kpszName, &ppszList, &lCount);
  CheckList(hr, ppszList, lCount);
  return 0;
}
