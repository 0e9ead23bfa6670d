#include "GdiPrinting.h"

#include <mutex>
#include <utility>

#include "GdiObjectTable.h"
#include "GdiPrintingInternal.h"

namespace {

using PrintLock = std::lock_guard<std::mutex>;

std::mutex g_mutexOpener;
std::shared_ptr<const plat::PrinterDriverOpener> g_spOpener;

// The step a document call takes: the states it may come from and the one it
// leaves; the driver and the context's state are read under the lock, the
// driver called outside it, and the state moves only when the driver agrees.
struct DocStep {
  int iFromA;
  int iFromB;
  int iTo;
};

int RunStep(HDC hdc, const DocStep& krStep, int iPlainResult,
            int (*pfnCall)(plat::GdiPrinterDriver&, HDC, const void*), const void* pvArg) {
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  {
    GdiObjectTable& rTable = GdiObjectTable::Get();
    PrintLock lock(rTable.Mutex());
    GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
    if (pContext == nullptr || !pContext->fPrinter) {
      SetLastError(ERROR_INVALID_HANDLE);
      return SP_ERROR;
    }
    if (pContext->iDocState != krStep.iFromA && pContext->iDocState != krStep.iFromB) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return SP_ERROR;
    }
    spDriver = pContext->spDriver;
  }
  const int kiResult = spDriver ? pfnCall(*spDriver, hdc, pvArg) : iPlainResult;
  if (kiResult <= 0) return kiResult == 0 ? SP_ERROR : kiResult;
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PrintLock lock(rTable.Mutex());
  if (GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc)) pContext->iDocState = krStep.iTo;
  return kiResult;
}

int DocState(HDC hdc) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PrintLock lock(rTable.Mutex());
  const GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  return pContext == nullptr ? -1 : pContext->iDocState;
}

// After the driver took a new DEVMODE the context's page follows it.
void TakeDriverPage(HDC hdc, const plat::GdiPrinterDriver& krDriver, const void* pdmFallback) {
  const std::vector<BYTE> kvDevmode = krDriver.Devmode();
  const GdiDeviceCapsValues kCaps = GdiPrinterCapsFromDevmode(kvDevmode.empty() ? pdmFallback : kvDevmode.data());
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PrintLock lock(rTable.Mutex());
  if (GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc)) pContext->caps = kCaps;
}

}  // namespace

bool GdiOpenPrinterDriver(HDC hdc, LPCWSTR pszDriver, LPCWSTR pszDevice, const void* pdm, bool fInformationContext) {
  std::shared_ptr<const plat::PrinterDriverOpener> spOpener;
  {
    PrintLock lock(g_mutexOpener);
    spOpener = g_spOpener;
  }
  if (!spOpener) return true;
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  if (!(*spOpener)(hdc, pszDriver, pszDevice, pdm, fInformationContext, spDriver)) return false;
  if (!spDriver) return true;
  {
    GdiObjectTable& rTable = GdiObjectTable::Get();
    PrintLock lock(rTable.Mutex());
    if (GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc)) pContext->spDriver = spDriver;
  }
  TakeDriverPage(hdc, *spDriver, pdm);
  return true;
}

bool GdiReleasePrinterDriver(HDC hdc) {
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  int iDocState = 0;
  {
    GdiObjectTable& rTable = GdiObjectTable::Get();
    PrintLock lock(rTable.Mutex());
    GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
    if (pContext == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    spDriver = pContext->spDriver;
    iDocState = pContext->iDocState;
  }
  if (!spDriver) return true;
  if (iDocState != 0) AbortDoc(hdc);
  spDriver->DeleteDC(hdc);
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PrintLock lock(rTable.Mutex());
  if (GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc)) pContext->spDriver.reset();
  return true;
}

int StartDocW(HDC hdc, const DOCINFOW* lpdi) {
  if (lpdi == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  {
    GdiObjectTable& rTable = GdiObjectTable::Get();
    PrintLock lock(rTable.Mutex());
    const GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
    if (pContext != nullptr && pContext->fInformation) {
      SetLastError(ERROR_INVALID_HANDLE);
      return SP_ERROR;
    }
  }
  return RunStep(hdc, DocStep{0, 0, 1}, 1,
                 [](plat::GdiPrinterDriver& r, HDC h, const void* pv) {
                   return r.StartDoc(h, *static_cast<const DOCINFOW*>(pv));
                 },
                 lpdi);
}

int StartPage(HDC hdc) {
  return RunStep(hdc, DocStep{1, 1, 2}, 1,
                 [](plat::GdiPrinterDriver& r, HDC h, const void*) { return r.StartPage(h); }, nullptr);
}

int EndPage(HDC hdc) {
  return RunStep(hdc, DocStep{2, 2, 1}, 1, [](plat::GdiPrinterDriver& r, HDC h, const void*) { return r.EndPage(h); },
                 nullptr);
}

int EndDoc(HDC hdc) {
  if (DocState(hdc) == 2 && EndPage(hdc) <= 0) return SP_ERROR;
  return RunStep(hdc, DocStep{1, 1, 0}, 1, [](plat::GdiPrinterDriver& r, HDC h, const void*) { return r.EndDoc(h); },
                 nullptr);
}

int AbortDoc(HDC hdc) {
  // The document is gone whatever the driver answers.
  const int kiResult = RunStep(hdc, DocStep{1, 2, 0}, 1,
                               [](plat::GdiPrinterDriver& r, HDC h, const void*) {
                                 const int ki = r.AbortDoc(h);
                                 return ki > 0 ? ki : 1;
                               },
                               nullptr);
  return kiResult;
}

HDC ResetDCW(HDC hdc, const void* lpdm) {
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  {
    GdiObjectTable& rTable = GdiObjectTable::Get();
    PrintLock lock(rTable.Mutex());
    GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
    if (pContext == nullptr || !pContext->fPrinter) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    if (lpdm == nullptr || pContext->iDocState == 2) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    spDriver = pContext->spDriver;
    if (!spDriver) {
      pContext->caps = GdiPrinterCapsFromDevmode(lpdm);
      return hdc;
    }
  }
  if (!spDriver->ResetDC(hdc, lpdm)) return nullptr;
  TakeDriverPage(hdc, *spDriver, lpdm);
  return hdc;
}

void plat::SetPrinterDriverOpener(PrinterDriverOpener opener) {
  PrintLock lock(g_mutexOpener);
  if (opener)
    g_spOpener = std::make_shared<const PrinterDriverOpener>(std::move(opener));
  else
    g_spOpener.reset();
}

GdiDeviceCapsValues plat::PrinterCapsFromDevmode(const void* pdm) { return GdiPrinterCapsFromDevmode(pdm); }
