// Finds a printer's default colour profile in two stages: construction settles the printer's name,
// given directly or read through a handle, and a later query passes that name to the platform,
// which is asked first for the size and then for the text.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "WindowsColorSystem.h"

#include "ColorSystem.h"
#include "OrdanAssert.h"
#include "Printer.h"

WindowsColorSystem::WindowsColorSystem(const CXString& krcsPrinterName) : m_csPrinterName(krcsPrinterName) {
  X_ASSERT(m_csPrinterName.GetLength());
}

WindowsColorSystem::WindowsColorSystem(HANDLE hPrinter) {
  Printer oPrinter(hPrinter);
  oPrinter.GetPrinterName(hPrinter, m_csPrinterName);
  X_ASSERT(m_csPrinterName.GetLength());
}

WindowsColorSystem::~WindowsColorSystem() = default;

CXString WindowsColorSystem::WindowsColorSystemGetDefaultColorProfile(int iScope, LPCWSTR pszDeviceName,
                                                                     int iProfileType, int iProfileSubType,
                                                                     DWORD dwProfileId) {
  const auto eScope = static_cast<WCS_PROFILE_MANAGEMENT_SCOPE>(iScope);
  const auto eType = static_cast<COLORPROFILETYPE>(iProfileType);
  const auto eSubType = static_cast<COLORPROFILESUBTYPE>(iProfileSubType);
  DWORD cbName = 0;
  // A size of zero ends the lookup like a failed call, so the second query always has room to
  // write into.
  if (!WcsGetDefaultColorProfileSize(eScope, pszDeviceName, eType, eSubType, dwProfileId, &cbName) || cbName == 0)
    return CXString();
  CXString csResult;
  // The size counts bytes and a character takes two: 40 bytes give 20 characters, plus one spare
  // for a terminator.
  LPWSTR pszBuffer = csResult.GetBuffer(static_cast<int>(cbName / 2 + 1));
  pszBuffer[0] = u'\0';
  // A failed call may leave part of a name behind; cutting it at the first character makes the
  // result empty.
  if (!WcsGetDefaultColorProfile(eScope, pszDeviceName, eType, eSubType, dwProfileId, cbName, pszBuffer))
    pszBuffer[0] = u'\0';
  csResult.ReleaseBuffer();
  return csResult;
}

CXString WindowsColorSystem::GetDefaultColorProfile(int iProfileType, int iProfileSubType, DWORD dwProfileId) {
  return WindowsColorSystemGetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER,
                                                  m_csPrinterName.GetLpcwstr(), iProfileType, iProfileSubType,
                                                  dwProfileId);
}

#undef ORDAN_FILE_CATEGORIES
