// The printer's model identity beyond the driver data values, and the tests
// that tell whether a handle belongs to this system.
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Spooler.h"
#include "WideString.h"

#include <string>
#include <string_view>

namespace {

// The part of a path after its last backslash, lower-cased.
CXString LowerFileName(const CXString& krcsPath) {
  CXString csName = krcsPath;
  const int iCut = csName.ReverseFind(u'\\');
  if (iCut >= 0) csName = csName.Mid(iCut + 1);
  csName.MakeLower();
  return csName;
}

// Whether the part of a path after its last backslash is, lower-cased, the
// lower-case name: LowerFileName's rule, read in place (every driver call
// that checks its handle walks the driver's files).
bool FileNameIs(LPCWSTR kpszPath, std::u16string_view svLowerName) {
  std::u16string_view svName(kpszPath);
  const size_t kuCut = svName.rfind(u'\\');
  if (kuCut != std::u16string_view::npos) svName.remove_prefix(kuCut + 1);
  if (svName.size() != svLowerName.size()) return false;
  for (size_t i = 0; i < svName.size(); ++i)
    if (plat::towlower(svName[i]) != svLowerName[i]) return false;
  return true;
}

// This library's own file name, lower-cased: the same for the life of the
// process (the library is never unloaded), and asked for on every driver
// call that checks its handle.
CXString OwnModuleFileName() {
  static const CXString s_csName = LowerFileName(OrdanUtilities::getModuleName());
  if (!s_csName.IsEmpty()) return s_csName;
  return LowerFileName(OrdanUtilities::getModuleName());
}
}  // namespace

const WCHAR Printer::kszRoamlineProductUniqueId[] = u"RMLN";

bool Printer::IsOrdanRoamlineDriver() {
  return GetPrinterProductUniqueIdFromIniFile().Compare(kszRoamlineProductUniqueId) == 0;
}

bool Printer::GetPrinterNameInStandardFormForUseAsRegKey(CXString& rcsName) {
  const bool fRead = GetPrinterName(m_hPrinter, rcsName);
  rcsName = OrdanUtilities::ConvertPrinterNameToRegistryKey(rcsName, m_hPrinter);
  return fRead;
}

bool Printer::TestWritePermissionToPrinterDataFolder(HANDLE hPrinter) {
  if (!IsValidHandle(hPrinter)) {
    X_ASSERT(0,
             u"Invalid Printer Handle passed to TestWritePermissionToPrinterDataFolder().  Should check to make sure "
             u"this call makes sense in this instance.");
    return false;
  }
  CXString csName;
  GetPrinterName(hPrinter, csName);
  // The access a write to the printer's data takes: the default access is
  // granted to every user and would answer true for anyone.
  try {
    return IsValidHandle(CreateAllAccessHandle(csName.GetLpcwstr()));
  } catch (const ExceptionPrinterFailure&) {
    return false;
  }
}

bool Printer::TestWritePermissionToPrinterDataFolder() { return TestWritePermissionToPrinterDataFolder(m_hPrinter); }

bool Printer::TestPrinterHandle(HANDLE hPrinter, CXString& sDetails, CXString* prcsDriverName) {
  if (prcsDriverName != nullptr) prcsDriverName->Empty();
  if (!IsValidHandle(hPrinter)) return false;
  bool fResult = false;
  try {
    // Whole file names only: "libtoolbase.so.old" is not this library.
    const CXString csModule = OwnModuleFileName();
    PrintDriver oDriver;
    const auto* pInfo3 = static_cast<const DRIVER_INFO_3W*>(oDriver.GetDriverInfo(hPrinter, 3));
    if (prcsDriverName != nullptr && pInfo3 != nullptr && pInfo3->pName != nullptr)
      *prcsDriverName = CXString(pInfo3->pName);
    if (!csModule.IsEmpty() && pInfo3 != nullptr && pInfo3->pDependentFiles != nullptr) {
      const std::u16string_view ksvModule(csModule.GetLpcwstr());
      for (LPCWSTR p = pInfo3->pDependentFiles; *p != 0 && !fResult; p += std::char_traits<WCHAR>::length(p) + 1)
        fResult = FileNameIs(p, ksvModule);
    }
  } catch (const OrdanException& e) {
    OrdanException::DisplayExceptionMessage(
        false, false, &e, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
        CXString(u"Printer::TestPrinterHandle"), nullptr, nullptr, CXString(),
        CXString(
            u"Printer::TestPrinterHandle() caught an exception and will return false. Another assertion will "
            u"probaly follow.  Please save screen shots of both."));
    fResult = false;
  }
  if (!fResult) {
    try {
      Printer oBorrowed(hPrinter);
      CXString csPrinterName;
      oBorrowed.GetPrinterName(hPrinter, csPrinterName);
      PrintDriver oDriver;
      const CXString csDriverName = oDriver.GetDriverName(hPrinter);
      CXString csProductUid = oBorrowed.GetPrinterProductUniqueIdFromIniFile();
      if (csProductUid.IsEmpty()) csProductUid = u"(not found)";
      sDetails.Format(u"Details: The handle reports the printer name=%s, driver name=%s, product UID from "
                      u"PrinterDriverData=%s",
                      csPrinterName.GetLpcwstr(), csDriverName.GetLpcwstr(), csProductUid.GetLpcwstr());
    } catch (const OrdanException& e) {
      sDetails.Format(u"Details: Details not available - an exception occured while gathering them: %s",
                      e.GetExceptionMesage().GetLpcwstr());
    }
  }
  return fResult;
}
