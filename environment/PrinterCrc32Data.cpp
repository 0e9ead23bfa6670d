// Printer-data values stored behind a CRC-32 tag of their bytes.
#include <vector>

#include "Crc32.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "Printer.h"
#include "PrinterSupport.h"
#include "Spooler.h"

namespace {
using printersupport::kDriverDataKey;
using printersupport::kUtilsErrors;
using printersupport::kWritingServersData;
// The tag takes 4 bytes of the stored value's 32-bit size.
constexpr DWORD kcbTag = 4;
// Largest payload whose size plus the tag still fits a DWORD: 0xFFFFFFFF - 4 = 0xFFFFFFFB.
constexpr DWORD kcbLargestTagged = 0xFFFFFFFF - kcbTag;
}  // namespace

// The value is not returned by the read call itself: the pointer comes from
// GetCrc32PrinterDataPtr, so the read has to run first.
void* Printer::GetCrc32PrinterData(HANDLE hPrinter, LPCWSTR kszPrinterFeatureName) {
  X_ASSERT(IsValidHandle(hPrinter));
  X_ASSERT(kszPrinterFeatureName);
  Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
      hPrinter, kDriverDataKey, kszPrinterFeatureName);
  return GetCrc32PrinterDataPtr();
}

// oTemporary just supplies the handle; the read runs on this object. A printer that cannot be
// opened is logged and reported as nullptr.
void* Printer::GetCrc32PrinterData(LPCWSTR kszPrinterName, LPCWSTR kszPrinterFeatureName) {
  try {
    Printer oTemporary;
    return GetCrc32PrinterData(oTemporary.CreateHandle(kszPrinterName, nullptr), kszPrinterFeatureName);
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer:GetCrc32PrinterData(LPCTSTR, LPCTSTR) failed because %s",
                e.GetExceptionMesage().GetLpcwstr());
    return nullptr;
  }
}

void* Printer::GetCrc32PrinterData(LPCWSTR kszPrinterFeatureName) {
  return GetCrc32PrinterData(m_hPrinter, kszPrinterFeatureName);
}

// Stores the tag first, least significant byte first, then the payload. Three bytes with a CRC of
// 0x11223344 are written as 44 33 22 11 followed by the three bytes, with a stored size of 7.
bool Printer::SetCrc32PrinterData(HANDLE hPrinter, LPCWSTR kszPrinterFeatureName, DWORD dwType, void* pPrinterData,
                                  DWORD dwSize) {
  X_ASSERT(IsValidHandle(hPrinter));
  X_ASSERT(kszPrinterFeatureName);
  X_ASSERT(pPrinterData);
  // Checked before the tag is added: a dwSize of 0xFFFFFFFC plus 4 would wrap to 0 in 32 bits.
  if (dwSize > kcbLargestTagged) {
    X_ASSERT(dwSize <= kcbLargestTagged, u"Printer::SetCrc32PrinterData(): %u bytes leave no room for the tag.",
             dwSize);
    return false;
  }
  // Bytes that are not there are neither tagged nor written.
  if (pPrinterData == nullptr && dwSize != 0) return false;
  X_ASSERT(!IsRemotePrinterConnection(hPrinter), kWritingServersData);
  std::vector<BYTE> oTagged(size_t(dwSize) + kcbTag);
  const BYTE* pbData = static_cast<const BYTE*>(pPrinterData);
  // An empty value gets a tag of 0 without calling GetCrc, because pbData may be null here. It is
  // still written, as 4 bytes.
  const DWORD dwCrc = dwSize == 0 ? 0 : Crc32::GetCrc(pbData, dwSize);
  for (DWORD i = 0; i < kcbTag; ++i) oTagged[i] = BYTE(dwCrc >> (8 * i));
  if (dwSize != 0) std::copy(pbData, pbData + dwSize, oTagged.begin() + kcbTag);
  return SetPrinterDataEx(hPrinter, kDriverDataKey, kszPrinterFeatureName, dwType, oTagged.data(),
                          DWORD(oTagged.size()));
}

// Opens the printer with PRINTER_ALL_ACCESS, since default access does not cover changing printer
// data. The write finishes before oTemporary goes out of scope.
bool Printer::SetCrc32PrinterData(LPCWSTR kszPrinterName, LPCWSTR kszPrinterFeatureName, DWORD dwType,
                                  void* pPrinterData, DWORD dwSize) {
  try {
    Printer oTemporary;
    PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    const HANDLE hPrinter = oTemporary.CreateHandle(kszPrinterName, &oDefaults);
    X_ASSERT(!IsRemotePrinterConnection(hPrinter), kWritingServersData);
    return SetCrc32PrinterData(hPrinter, kszPrinterFeatureName, dwType, pPrinterData, dwSize);
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer:SetCrc32PrinterData(LPCTSTR, LPCTSTR, DWORD, PVOID, DWORD) failed because %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

// Writes through m_hPrinter, so that handle must already carry the right to administer the
// printer.
bool Printer::SetCrc32PrinterData(LPCWSTR kszPrinterFeatureName, DWORD dwType, void* pPrinterData, DWORD dwSize) {
  X_ASSERT(!IsRemotePrinterConnection(m_hPrinter), kWritingServersData);
  return SetCrc32PrinterData(m_hPrinter, kszPrinterFeatureName, dwType, pPrinterData, dwSize);
}
