// DocumentPropertiesW of the spooler stand-in: the printer driver's DEVMODE
// size and merge, by default over the printer's default DEVMODE, or the
// driver's own answers set by tests.
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "SpoolerInternal.h"

using namespace platspool;

namespace {

struct DocumentPropertiesAnswer {
  SpoolerDriverDocumentPropertiesAnswer pfnAnswer = nullptr;
  void* pvContext = nullptr;
};

std::mutex g_documentPropertiesLock;
SpoolerCoreDriverUiDocumentProperties g_pfnCoreDriverUi = nullptr;
std::map<std::u16string, DocumentPropertiesAnswer> g_documentPropertiesAnswers;  // by printer name

// The printer's default DEVMODE (public and private part), or a bare public
// part naming the printer when it has none.
std::vector<BYTE> DriverDevmode(HANDLE hPrinter, const std::u16string& name) {
  std::vector<BYTE> devmode;
  DWORD cbNeeded = 0;
  GetPrinterW(hPrinter, 8, nullptr, 0, &cbNeeded);
  if (cbNeeded != 0) {
    std::vector<uint64_t> buffer((cbNeeded + 7) / 8);
    if (GetPrinterW(hPrinter, 8, reinterpret_cast<LPBYTE>(buffer.data()), cbNeeded, &cbNeeded)) {
      const auto* kpInfo = reinterpret_cast<const PRINTER_INFO_8W*>(buffer.data());
      const DEVMODEW* kpDm = kpInfo->pDevMode;
      if (kpDm != nullptr && kpDm->dmSize >= offsetof(DEVMODEW, dmFields)) {
        const auto* kpb = reinterpret_cast<const BYTE*>(kpDm);
        devmode.assign(kpb, kpb + kpDm->dmSize + kpDm->dmDriverExtra);
        return devmode;
      }
    }
  }
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmSpecVersion = 0x401;
  const size_t cch = std::min(name.size(), size_t(CCHDEVICENAME - 1));
  std::memcpy(dm.dmDeviceName, name.data(), cch * sizeof(WCHAR));
  devmode.resize(sizeof(DEVMODEW));
  std::memcpy(devmode.data(), &dm, sizeof(dm));
  return devmode;
}

// The input's public fields over the driver's DEVMODE; the device name and
// the two sizes stay the driver's.
void MergeInput(std::vector<BYTE>& rDevmode, const DEVMODEW* kpInput) {
  auto* pOut = reinterpret_cast<DEVMODEW*>(rDevmode.data());
  const WORD cbPublic = pOut->dmSize, cbExtra = pOut->dmDriverExtra;
  const size_t kcbFirst = offsetof(DEVMODEW, dmSpecVersion);
  const size_t cbCommon = std::min<size_t>(kpInput->dmSize, cbPublic);
  if (cbCommon > kcbFirst)
    std::memcpy(rDevmode.data() + kcbFirst, reinterpret_cast<const BYTE*>(kpInput) + kcbFirst, cbCommon - kcbFirst);
  pOut->dmSize = cbPublic;
  pOut->dmDriverExtra = cbExtra;
  if (kpInput->dmDriverExtra == cbExtra && kpInput->dmSize == cbPublic)
    std::memcpy(rDevmode.data() + cbPublic, reinterpret_cast<const BYTE*>(kpInput) + cbPublic, cbExtra);
}

LONG DriverAnswer(HANDLE hPrinter, const std::u16string& name, LPWSTR pDeviceName, DEVMODEW* pDevModeOutput,
                  DEVMODEW* pDevModeInput, DWORD fMode) {
  DocumentPropertiesAnswer answer;
  {
    std::lock_guard<std::mutex> guard(g_documentPropertiesLock);
    const auto it = g_documentPropertiesAnswers.find(name);
    if (it != g_documentPropertiesAnswers.end()) answer = it->second;
  }
  if (answer.pfnAnswer != nullptr)
    return answer.pfnAnswer(answer.pvContext, hPrinter, pDeviceName, pDevModeOutput, pDevModeInput, fMode);
  SpoolerCoreDriverUiDocumentProperties pfnCoreDriverUi = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_documentPropertiesLock);
    pfnCoreDriverUi = g_pfnCoreDriverUi;
  }
  if (pfnCoreDriverUi != nullptr) {
    BOOL fServed = FALSE;
    const LONG kl = pfnCoreDriverUi(hPrinter, pDeviceName, pDevModeOutput, pDevModeInput, fMode, &fServed);
    if (fServed) return kl;
  }

  if ((fMode & DM_IN_PROMPT) != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
  }
  std::vector<BYTE> devmode = DriverDevmode(hPrinter, name);
  if (fMode == 0) return LONG(devmode.size());
  if ((fMode & DM_IN_BUFFER) != 0 && pDevModeInput != nullptr) MergeInput(devmode, pDevModeInput);
  if ((fMode & DM_OUT_BUFFER) != 0) {
    if (pDevModeOutput == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    std::memcpy(pDevModeOutput, devmode.data(), devmode.size());
  }
  return 1;  // IDOK
}

}  // namespace

LONG DocumentPropertiesW(HWND, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pDevModeOutput,
                         DEVMODEW* pDevModeInput, DWORD fMode) {
  CountCall("DocumentPropertiesW");
  std::u16string name;
  if (hPrinter == nullptr || !NameOf(hPrinter, &name)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  if (fMode == 0) {
    const LONG kcb = DriverAnswer(hPrinter, name, pDeviceName, pDevModeOutput, pDevModeInput, 0);
    if (kcb > 0) NoteDevmodeSizeAnswered(hPrinter, DWORD(kcb));
    return kcb;
  }
  const DWORD kcbRoom = DevmodeSizeAnswered(hPrinter);
  constexpr DWORD kcbMostDevmode = 2 * 0xFFFFu;  // dmSize and dmDriverExtra at their largest
  if ((fMode & DM_OUT_BUFFER) == 0 || pDevModeOutput == nullptr || kcbRoom == 0 || kcbRoom > kcbMostDevmode)
    return DriverAnswer(hPrinter, name, pDeviceName, pDevModeOutput, pDevModeInput, fMode);
  // The caller's buffer has the size answered on the handle: a printer
  // installed anew since (another driver, another DEVMODE) may want more,
  // which is refused rather than written past the buffer. The driver writes
  // into a copy of the caller's buffer, which stands for the input too when
  // the caller gave one buffer for both.
  // The kernel's zero pages: only the pages the driver writes are touched
  // (zeroing all 128 KiB on every call cost more than the call's own work).
  struct Scratch {
    void* pv = mmap(nullptr, kcbMostDevmode, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ~Scratch() {
      if (pv != MAP_FAILED) munmap(pv, kcbMostDevmode);
    }
  } scratch;
  if (scratch.pv == MAP_FAILED) throw std::bad_alloc();
  auto* pScratch = static_cast<DEVMODEW*>(scratch.pv);
  std::memcpy(pScratch, pDevModeOutput, kcbRoom);
  DEVMODEW* const pInput = pDevModeInput == pDevModeOutput ? pScratch : pDevModeInput;
  const LONG kl = DriverAnswer(hPrinter, name, pDeviceName, pScratch, pInput, fMode);
  if (kl < 0) return kl;
  const DWORD kcb = DWORD(pScratch->dmSize) + pScratch->dmDriverExtra;
  if (kcb > kcbRoom) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return -1;
  }
  std::memcpy(pDevModeOutput, pScratch, kcb);
  return kl;
}

void SpoolerSetCoreDriverUi(SpoolerCoreDriverUiDocumentProperties pfnDocumentProperties) {
  std::lock_guard<std::mutex> guard(g_documentPropertiesLock);
  g_pfnCoreDriverUi = pfnDocumentProperties;
}

void SpoolerSeamSetDriverDocumentPropertiesAnswer(LPCWSTR pszPrinterName,
                                                  SpoolerDriverDocumentPropertiesAnswer pfnAnswer, void* pvContext) {
  std::lock_guard<std::mutex> guard(g_documentPropertiesLock);
  if (pfnAnswer == nullptr)
    g_documentPropertiesAnswers.erase(Text(pszPrinterName));
  else
    g_documentPropertiesAnswers[Text(pszPrinterName)] = DocumentPropertiesAnswer{pfnAnswer, pvContext};
}

namespace platspool::seam {
void ForgetDocumentPropertiesAnswers() {
  std::lock_guard<std::mutex> guard(g_documentPropertiesLock);
  g_documentPropertiesAnswers.clear();
}
}  // namespace platspool::seam
