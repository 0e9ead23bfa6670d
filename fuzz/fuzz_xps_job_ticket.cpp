// The job ticket of an XPS job on any client job data: the input, read as
// UTF-16LE, is the spooled job's parameters text (so parameters 7, 16, 30,
// 33, 34, 44, 45, 51 and 60-66 take any value, 44 the LAN fax data); then the
// bound provider generates the job's ticket. Beyond "no crash": every call
// answers, a LAN fax data file is one the call made new under a GUID name in
// the temporary folder, and no file of the job id's name appears.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CoreDriverDevmode.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "OrdanPtProvider.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "Registry.h"
#include "Spooler.h"
#include "WorkflowDllTestSeam.h"
#include "XDevmode.h"

namespace {

OrdanPtProvider* g_poProvider = nullptr;
HANDLE g_hPrinter = nullptr;
DWORD g_dwJob = 0;
std::string g_strTemp;

void TearDown() {
  g_poProvider->Release();
  g_poProvider = nullptr;
}

void SetUp() {
  const std::string root = fuzzsupport::MakePlatformRoot("xps-job-ticket", true);
  std::filesystem::create_directories(root + "/drive_c/flow");
  std::filesystem::copy_file(ORDAN_FUZZ_WORKFLOW_MODULE, root + "/drive_c/flow/flowplug.dll",
                             std::filesystem::copy_options::overwrite_existing);
  SetWorkflowDllFolderForTesting(CXString(u"C:\\flow\\"));
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  const std::u16string files(u"C:\\D\\unidrv.dll\0C:\\D\\FLOWPLUG.DLL\0\0", 34);
  g_hPrinter = fuzzsupport::AddPrinterWithDriver(u"Xps Ticket Printer", u"Xps Ticket Driver", u"", files, u"");
  const std::u16string pdl(u"xps\0", 4);
  CHECK(SetPrinterDataExW(g_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)pdl.data(),
                          DWORD(pdl.size() * sizeof(char16_t))) == ERROR_SUCCESS);
  PrintDriver::SetInstallationState(g_hPrinter, INSTALLSTATE_COMPLETED);
  g_poProvider = new OrdanPtProvider();
  OEMPTOPTS eOptions = OEMPT_NOSNAPSHOT;
  INT cNamespaces = 0;
  BSTR* pNamespaces = nullptr;
  CHECK(g_poProvider->BindPrinter(g_hPrinter, 1, &eOptions, &cNamespaces, &pNamespaces) == S_OK);
  for (INT n = 0; n < cNamespaces; ++n) SysFreeString(pNamespaces[n]);
  CoTaskMemFree(pNamespaces);
  // One spooled job whose parameters text each input replaces.
  std::u16string strDocument = u"Fuzz job", strType = u"RAW";
  DOC_INFO_1W oDoc{strDocument.data(), nullptr, strType.data()};
  g_dwJob = StartDocPrinterW(g_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
  CHECK(g_dwJob != 0);
  WCHAR szTemp[MAX_PATH] = {};
  CHECK(GetTempPathW(MAX_PATH, szTemp) > 0);
  g_strTemp = plat::ToHostPath(szTemp);
  std::filesystem::create_directories(g_strTemp);
  std::atexit(TearDown);
}

// The LAN fax files the call left: each must be a GUID name; they are
// removed for the next input.
void CheckAndRemoveLanFaxFiles(DWORD dwJob) {
  const std::string kstrJobName = "TFD" + std::to_string(dwJob);
  for (const auto& krEntry : std::filesystem::directory_iterator(g_strTemp)) {
    const std::string kstrName = krEntry.path().filename().string();
    if (kstrName.rfind("TFD", 0) != 0) continue;
    CHECK(kstrName.size() == std::string("TFD{}.tmp").size() + 36 && kstrName[3] == '{');
    CHECK(kstrName.rfind(kstrJobName + ".", 0) != 0);
    CHECK(!std::filesystem::is_symlink(krEntry.path()));
    std::filesystem::remove(krEntry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetUp(), true);
  (void)kfReady;
  std::u16string strParameters(size / 2, u'\0');
  if (!strParameters.empty()) std::memcpy(strParameters.data(), data, strParameters.size() * 2);
  for (char16_t& c : strParameters) {
    if (c == 0) c = u' ';
  }

  const DWORD kdwJob = g_dwJob;
  JOB_INFO_2W oInfo{};
  oInfo.pParameters = strParameters.data();
  SetJobW(g_hPrinter, kdwJob, 2, reinterpret_cast<LPBYTE>(&oInfo), 0);

  CoreDriverDevmode oDm(CoreDriverKind::Gpd, 572, WORD(XDevmode::kdwOemDevmodeSize));
  XDevmode oDevmode;
  oDevmode.Initialize(oDm.Get());
  ByteBuffer bufTicket;
  const HRESULT khr = g_poProvider->GetOrdanJtkfJobTicket(kdwJob, oDevmode, bufTicket);
  CHECK(khr == S_OK || khr == S_FALSE || FAILED(khr));
  CheckAndRemoveLanFaxFiles(kdwJob);
  return 0;
}
