// The plug-in's turn at a redirected job's finished spool file: booklet and
// advanced-layout jobs are re-spooled in place before the file is sent on.
#include <cstdio>
#include <cstring>
#include <exception>

#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanPsBookletVerticalFeature.h"
#include "PlatformHandles.h"
#include "PlatformShell.h"
#include "PrintOemPS.h"
#include "RenPs.h"
#include "RenPsDdiHooks.h"
#include "RenPsModule.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

HRESULT RenPs::ProcessRedirectedSpoolFile(PDEVOBJ pdevobj, XOemPdev* poPdev, const CXString& krcsSpoolFile) {
  try {
    ProcessVerticalFeaturesRequiringJobRedirection();
    m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(pdevobj->hPrinter);
    if (!m_oWorkflowWrapper.IsWorkflowInitialized()) {
      X_ASSERT(
          m_oWorkflowWrapper.IsWorkflowInitialized(),
          u"Unable to get a workflow object in RenPs::ProcessVerticalFeaturesRequiringJobRedirection()...");
      return S_OK;
    }
    ProductData* poProductData = m_oWorkflowWrapper.GetProductDataObj();
    if (poProductData == nullptr || pdevobj->pPublicDM == nullptr) return S_OK;
    XDevmode oXDevmode(pdevobj->pPublicDM);
    OrdanPsBookletVerticalFeature::JobRecord oJob;
    oJob.pPdev = poPdev;
    oJob.pfNoJobId = &static_cast<XOemPdevPs*>(poPdev)->m_fNoJobId;
    oJob.hPrinter = pdevobj->hPrinter;
    oJob.pDevmode = &oXDevmode;
    oJob.hModule = GetInkpathModuleHandle();
    OrdanPsBookletVerticalFeature::PostProcessAndRespoolPSAdvLayoutJob(*poProductData, oJob, krcsSpoolFile);
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"RenPs::ProcessRedirectedSpoolFile: exception; the file is sent as it stands");
    (void)e;
  }
  return S_OK;
}

namespace {

constexpr LONG kRedirectionItemRedirected = 5;
constexpr LONG kRedirectionItemSpoolPath = 6;
constexpr LONG kRedirectionItemPort = 101;

}  // namespace

bool RenPsIsPortAFile(const CXString& krcsPort) {
  // Only an existing file counts: probing the port never makes one.
  HANDLE hPort =
      CreateFileW(krcsPort.GetLpcwstr(), 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hPort == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION oInfo{};
  const bool kfFile = GetFileInformationByHandle(hPort, &oInfo) != FALSE;
  CloseHandle(hPort);
  return kfFile;
}

CXString RenPsCreateWalkupSpoolFile() {
  CXString csFolder = OperatingSystem::GetTempPathW() + CXString(u"Ordan\\TempSpoolDir\\");
  if (!OperatingSystem::CreateDirectoryW(csFolder)) csFolder = OperatingSystem::GetTempPathW();
  // A guessable name would let another user plant the file first: the two
  // numbers come from a fresh GUID and the file is made new, for its owner.
  for (int iTry = 0; iTry < 8; ++iTry) {
    GUID oGuid{};
    if (FAILED(CoCreateGuid(&oGuid))) return CXString();
    unsigned auNumbers[2];
    static_assert(sizeof(auNumbers) <= sizeof(GUID), "two numbers of a GUID");
    std::memcpy(auNumbers, &oGuid, sizeof(auNumbers));
    char szName[64];
    std::snprintf(szName, sizeof(szName), "%u%u.prn", auNumbers[0], auNumbers[1]);
    const CXString csPath = csFolder + CXString(szName);
    if (csPath.GetLength() > 519) return CXString();
    HANDLE hFile =
        OperatingSystem::CreateNewPrivateFile(csPath.GetLpcwstr(), GENERIC_READ | GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL);
    if (hFile != INVALID_HANDLE_VALUE) {
      CloseHandle(hFile);
      return csPath;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return CXString();
  }
  return CXString();
}

void RenPsRedirectWalkupJob(XOemPdevPs& roPdev) {
  CXString csPort;
  roPdev.GetStringItem(kRedirectionItemPort, csPort);
  if (!csPort.IsBlank() && csPort.Find(u"Ordan Roamline Port") < 0 && RenPsIsPortAFile(csPort)) {
    X_ASSERT(0,
             (CXString(u"Walkup Workflow: the driver detected printing to a file: ") + csPort).GetLpcwstr());
    return;
  }
  if (csPort.CompareNoCase(u"NUL") == 0) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"Walkup Workflow: the port is NUL; the output is discarded");
    return;
  }
  const CXString csPath = RenPsCreateWalkupSpoolFile();
  if (csPath.IsEmpty()) {
    // Without a file of its own the job goes to its port as it is.
    X_ASSERT(0, u"Walkup Workflow: no spool file could be made; the job is not redirected");
    return;
  }
  roPdev.SetLongItem(kRedirectionItemRedirected, 1);
  roPdev.SetStringItem(kRedirectionItemSpoolPath, csPath);
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Walkup Workflow sDevRedirectJobName is %s",
              csPath.GetLpcwstr());
}
