// The printer's default DEVMODEs read raw, and its print processor.
#include <cstddef>
#include <vector>

#include "ByteBuffer.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "PrinterSupport.h"
#include "Spooler.h"

namespace {
using printersupport::kUtilsErrors;

constexpr char16_t kOrdanPrintProcessor[] = u"OrdanV5Print";
constexpr char16_t kWinPrintPrintProcessor[] = u"winprint";
constexpr char16_t kMsXpsPrintProcessor[] = u"MS_XPS";

// Every DEVMODE holds its public part up to the form name.
constexpr size_t kcbFixedPublicPart = offsetof(DEVMODEW, dmFormName);

// The DEVMODE of a level-8 or level-9 answer, when the answer has one:
// empty when its sizes claim nothing or more than the spooler returned.
bool DevmodeOfAnswer(Printer& roPrinter, DWORD dwLevel, std::vector<BYTE>& roBytes) {
  const auto* pInfo = static_cast<const PRINTER_INFO_8W*>(roPrinter.GetPrinterInfo(dwLevel));
  if (pInfo == nullptr) return false;
  if (pInfo->pDevMode == nullptr) {
    // The spooler succeeded with no DEVMODE stored: the last error would
    // read "completed successfully", so the failure names what is missing.
    SetLastError(ERROR_NOT_FOUND);
    return false;
  }
  roBytes.clear();
  const BYTE* pbStart = static_cast<const BYTE*>(roPrinter.GetPrinterInfoPtr());
  const BYTE* pbDevmode = reinterpret_cast<const BYTE*>(pInfo->pDevMode);
  const size_t cbReturned = roPrinter.GetPrinterInfoSize();
  if (pbDevmode < pbStart || pbDevmode >= pbStart + cbReturned) return true;
  const size_t cbAvailable = size_t(pbStart + cbReturned - pbDevmode);
  if (cbAvailable < offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD)) return true;
  const WORD dmSize = pInfo->pDevMode->dmSize;
  const WORD dmDriverExtra = pInfo->pDevMode->dmDriverExtra;
  const size_t cbDevmode = size_t(dmSize) + dmDriverExtra;
  if (dmSize < kcbFixedPublicPart || cbDevmode > cbAvailable) return true;
  roBytes.assign(pbDevmode, pbDevmode + cbDevmode);
  return true;
}
}  // namespace

ByteBuffer Printer::GetRawSystemDefaultDevmode(HANDLE hPrinter) {
  Printer oBorrowed;
  oBorrowed.SetPrinterHandle(hPrinter, false);
  std::vector<BYTE> oBytes;
  if (!DevmodeOfAnswer(oBorrowed, 8, oBytes)) {
    const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
    X_THROW(ExceptionPrinterFailure, u"GetPrinterInfo(8) failed with Windows error %s!", csError.GetLpcwstr());
  }
  if (oBytes.empty()) X_THROW(ExceptionPrinterFailure, u"GetPrinterInfo(8) returned an invalid zero-length devmode!");
  return ByteBuffer(oBytes.data(), DWORD(oBytes.size()));
}

ByteBuffer Printer::GetRawUserDefaultDevmode(HANDLE hPrinter) {
  Printer oBorrowed;
  oBorrowed.SetPrinterHandle(hPrinter, false);
  std::vector<BYTE> oBytes;
  if (!DevmodeOfAnswer(oBorrowed, 9, oBytes)) return GetRawSystemDefaultDevmode(hPrinter);
  if (oBytes.empty()) X_THROW(ExceptionPrinterFailure, u"GetPrinterInfo(9) returned an invalid zero-length devmode!");
  return ByteBuffer(oBytes.data(), DWORD(oBytes.size()));
}

bool Printer::GetPrintProcessorName(HANDLE hPrinter, CXString& rcsName) {
  rcsName.Empty();
  try {
    const auto* pInfo2 = static_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
    if (pInfo2 == nullptr) return false;
    if (pInfo2->pPrintProcessor != nullptr) rcsName = pInfo2->pPrintProcessor;
    return true;
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetPrintProcessorName: failed because %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool Printer::GetPrintProcessorName(LPCWSTR kszPrinterName, CXString& rcsName) {
  try {
    Printer oTemporary;
    return GetPrintProcessorName(oTemporary.CreateHandle(kszPrinterName, nullptr), rcsName);
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer:GetPrintProcessor(LPCTSTR, CXString) failed because %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool Printer::GetPrintProcessorName(CXString& rcsName) { return GetPrintProcessorName(m_hPrinter, rcsName); }

bool Printer::IsUsingOrdanMarrowPrintProcessor(HANDLE hPrinter) {
  CXString csName;
  GetPrintProcessorName(hPrinter, csName);
  return csName.CompareNoCase(kOrdanPrintProcessor) == 0;
}

bool Printer::IsUsingWinPrintPrintProcessor(HANDLE hPrinter) {
  CXString csName;
  GetPrintProcessorName(hPrinter, csName);
  return csName.CompareNoCase(kWinPrintPrintProcessor) == 0;
}

bool Printer::IsUsingMs_XpsPrintProcessor(HANDLE hPrinter) {
  CXString csName;
  GetPrintProcessorName(hPrinter, csName);
  return csName.CompareNoCase(kMsXpsPrintProcessor) == 0;
}

bool Printer::IsPrintProcessorInstalled(LPCWSTR kszPrintProcessorName) {
  DWORD cbNeeded = 0;
  DWORD cReturned = 0;
  EnumPrintProcessorsW(nullptr, nullptr, 1, nullptr, 0, &cbNeeded, &cReturned);
  if (cbNeeded == 0) return false;
  std::vector<BYTE> oBuffer(cbNeeded, 0);
  if (!EnumPrintProcessorsW(nullptr, nullptr, 1, oBuffer.data(), cbNeeded, &cbNeeded, &cReturned)) return false;
  const auto* pInfo = reinterpret_cast<const PRINTPROCESSOR_INFO_1W*>(oBuffer.data());
  for (DWORD i = 0; i < cReturned && size_t(i + 1) * sizeof(*pInfo) <= oBuffer.size(); ++i) {
    if (pInfo[i].pName != nullptr && CXString(pInfo[i].pName).CompareNoCase(kszPrintProcessorName) == 0) return true;
  }
  return false;
}

bool Printer::IsPrintProcessorInstalled(LPCWSTR kszPrintProcessorName, HANDLE hPrinter) {
  const auto* pInfo2 = static_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
  if (pInfo2 == nullptr || pInfo2->pPrintProcessor == nullptr) return false;
  return CXString(pInfo2->pPrintProcessor).CompareNoCase(kszPrintProcessorName) == 0;
}

bool Printer::SetPrintProcessorName(HANDLE hPrinter, LPCWSTR kszPrintProcessorName) {
  try {
    auto* pInfo2 = static_cast<PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
    if (pInfo2 == nullptr) return false;
    if (pInfo2->pServerName != nullptr) {
      X_DEBUG_MSG(kUtilsErrors, u"Printer::SetPrintProcessorName: failed because the printer is a remote printer!");
      return false;
    }
    CXString csProcessor(kszPrintProcessorName);
    pInfo2->pPrintProcessor = const_cast<LPWSTR>(csProcessor.GetLpcwstr());
    if (SetPrinterW(hPrinter, 2, reinterpret_cast<LPBYTE>(pInfo2), 0)) return true;
    Printer oTemporary;
    PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    const HANDLE hAllAccess = oTemporary.CreateHandle(hPrinter, &oDefaults);
    return SetPrinterW(hAllAccess, 2, reinterpret_cast<LPBYTE>(pInfo2), 0) != FALSE;
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::SetPrintProcessorName: failed because %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool Printer::SetPrintProcessorName(LPCWSTR kszPrinterName, LPCWSTR kszPrintProcessorName) {
  try {
    Printer oTemporary;
    PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    return SetPrintProcessorName(oTemporary.CreateHandle(kszPrinterName, &oDefaults), kszPrintProcessorName);
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer:SetPrinterProcessorName(LPCTSTR, LPCTSTR) failed because %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool Printer::SetPrintProcessorName(LPCWSTR kszPrintProcessorName) {
  return SetPrintProcessorName(m_hPrinter, kszPrintProcessorName);
}
