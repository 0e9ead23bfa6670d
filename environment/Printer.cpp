#include "Printer.h"

#include <vector>

#include "ByteBuffer.h"
#include "OrdanAssert.h"
#include "Spooler.h"

Printer::Printer() : m_hPrinter(nullptr), m_fOwned(false) {}

Printer::~Printer() { ClosePrinterHandleIfOwned(); }

void Printer::SetPrinterHandle(HANDLE hPrinter, bool fOwned) {
  ClosePrinterHandleIfOwned();
  m_hPrinter = hPrinter;
  m_fOwned = fOwned;
}

bool Printer::ClosePrinterHandleIfOwned() {
  if (!m_fOwned || !IsValidHandle(m_hPrinter)) return false;
  const bool fClosed = ClosePrinter(m_hPrinter) != FALSE;
  m_hPrinter = nullptr;
  m_fOwned = false;
  return fClosed;
}

bool Printer::IsValidHandle(HANDLE hPrinter) {
  return hPrinter != nullptr && hPrinter != INVALID_HANDLE_VALUE;
}

bool Printer::IsHiddenGuidPrinter(LPCWSTR pszPrinterName) {
  X_ASSERT(pszPrinterName != nullptr);
  if (pszPrinterName == nullptr) return false;
  return CXString(pszPrinterName).Find(u"\\\\CSR|") != -1;
}

CXString Printer::GetPrinterName() const {
  if (!IsValidHandle(m_hPrinter)) return CXString();
  DWORD cbNeeded = 0;
  GetPrinterW(m_hPrinter, 4, nullptr, 0, &cbNeeded);
  if (cbNeeded < sizeof(PRINTER_INFO_4W)) return CXString();
  std::vector<uint64_t> buffer((cbNeeded + 7) / 8);
  if (!GetPrinterW(m_hPrinter, 4, reinterpret_cast<LPBYTE>(buffer.data()), DWORD(buffer.size() * 8),
                   &cbNeeded))
    return CXString();
  const auto* pInfo = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
  return pInfo->pPrinterName != nullptr ? CXString(pInfo->pPrinterName) : CXString();
}

namespace {

bool ReadPrinterData(HANDLE hPrinter, LPCWSTR pszKey, LPCWSTR pszValue, ByteBuffer& rbufData) {
  if (!Printer::IsValidHandle(hPrinter)) return false;
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  DWORD dwStatus = GetPrinterDataExW(hPrinter, pszKey, pszValue, &dwType, nullptr, 0, &cbNeeded);
  if (dwStatus != ERROR_SUCCESS && dwStatus != ERROR_MORE_DATA) return false;
  std::vector<BYTE> data(cbNeeded);
  dwStatus = GetPrinterDataExW(hPrinter, pszKey, pszValue, &dwType, data.data(), cbNeeded, &cbNeeded);
  if (dwStatus != ERROR_SUCCESS) return false;
  rbufData.setWithLpbyte(data.data(), cbNeeded);
  return true;
}

}  // namespace

bool Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
    HANDLE hPrinter, const CXString& krcsValueName, ByteBuffer& rbufData) {
  return ReadPrinterData(hPrinter, u"PrinterDriverData", krcsValueName.GetLpcwstr(), rbufData);
}

std::unique_ptr<ByteBuffer>
Printer::Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
    HANDLE hPrinter, const CXString& krcsKeyName, const CXString& krcsValueName) {
  auto apoData = std::make_unique<ByteBuffer>();
  if (!ReadPrinterData(hPrinter, krcsKeyName.GetLpcwstr(), krcsValueName.GetLpcwstr(), *apoData))
    return nullptr;
  return apoData;
}
