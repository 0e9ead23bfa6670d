// Names derived from printer and port names, and the hive of per-user data.
#include <memory>

#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "Hash32.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "OrdanUtilitiesMessages.h"
#include "Printer.h"
#include "ThreadTokenManager.h"
#include "UiTypes.h"

namespace {

// Whether any character of the whole string (past an embedded 0 too, as
// Replace looks) is one of the set's.
bool HoldsAnyOf(const CXString& krcs, LPCWSTR pszSet) {
  const LPCWSTR kpch = krcs.GetLpcwstr();
  for (int i = 0; i < krcs.GetLength(); ++i)
    for (LPCWSTR p = pszSet; *p != 0; ++p)
      if (kpch[i] == *p) return true;
  return false;
}

constexpr LPCWSTR kpszConvertToKey = u"OrdanUtilities::ConvertPrinterNameToRegistryKey";
constexpr LPCWSTR kpszConvertToFile = u"OrdanUtilities::ConvertPrinterNameToFilenameCompatible";
constexpr LPCWSTR kpszPortName = u"OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles";

LPCWSTR OrNull(const CXString& krcs) { return krcs.IsEmpty() ? u"NULL" : krcs.GetLpcwstr(); }

// A hidden GUID printer is known by the UNC name the spooler publishes for it.
CXString NameOfHiddenGuidPrinter(const CXString& krcsPrinterName, void* hPrinter) {
  if (!Printer::IsValidHandle(hPrinter)) {
    X_ASSERT(Printer::IsValidHandle(hPrinter),
             u"OrdanUtilities::ConvertPrinterNameToRegistryKey(%s): Invalid printer handle.  A valid handle "
             u"must be "
             u"supplied when called with the name of a hidden 'GUID printer'!",
             krcsPrinterName.GetLpcwstr());
    return krcsPrinterName;
  }
  Printer oPrinter;
  oPrinter.SetPrinterHandle(hPrinter, false);
  const std::unique_ptr<ByteBuffer> pUncName = Printer::
      Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
          hPrinter, CXString(u"DsSpooler"), CXString(u"UNCName"));
  if (!pUncName) {
    X_ASSERT(pUncName,
             u"OrdanUtilities::ConvertPrinterNameToRegistryKey(): GetPrinterDataEx() unexpectedly failed "
             u"getting the UNCName for this printer.");
    return krcsPrinterName;
  }
  CXString csUncName = pUncName->getAsStringValue();
  const int iFirstDot = csUncName.Find(u'.');
  if (iFirstDot != -1) {
    const int iSlash = csUncName.ReverseFind(u'\\');
    if (iSlash == -1) {
      X_ASSERT(
          iSlash != -1,
          u"OrdanUtilities::ConvertPrinterNameToRegistryKey(): Printer's UncName, %s, is not in the expected "
          u"format.",
          csUncName.GetLpcwstr());
    } else if (iFirstDot < iSlash) {
      // A qualified server name: keep the server's own name only.
      csUncName = csUncName.Left(iFirstDot) + csUncName.Mid(iSlash);
    }
  }
  return csUncName;
}

}  // namespace

namespace OrdanUtilities {

_HKEYREGISTRY_ GetRegistryHiveByContext() {
  const DriverLoadedContext oContext;
  if (oContext.IsSpoolerContext()) {
    bool fImpersonating = false;
    try {
      fImpersonating = ThreadTokenManager::IsThisThreadImpersonating();
    } catch (const OrdanException& e) {
      OrdanUtilitiesMessages::Write(
          DebugMessageCategories::utils, __LINE__, u"OrdanUtilities::GetRegistryHiveByContext",
          u"Caught an exception asking whether the thread impersonates: %S", e.what());
    }
    if (fImpersonating) {
      OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__,
                                    u"OrdanUtilities::GetRegistryHiveByContext",
                                    u"Spooler Context (impersonating) - using HKEY_CURRENT_USER");
      return Hkey_Current_User;
    }
    OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__,
                                  u"OrdanUtilities::GetRegistryHiveByContext",
                                  u"Spooler Context - using HKEY_LOCAL_MACHINE");
    return Hkey_Local_Machine;
  }
  OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__,
                                u"OrdanUtilities::GetRegistryHiveByContext",
                                u"Application Context - using HKEY_CURRENT_USER");
  return Hkey_Current_User;
}

CXString ConvertPrinterNameToRegistryKey(const CXString& krcsPrinterName, void* hPrinter) {
  CXString csPrinterName = krcsPrinterName;
  if (!csPrinterName.IsEmpty() && Printer::IsHiddenGuidPrinter(csPrinterName.GetLpcwstr()) &&
      OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0))
    csPrinterName = NameOfHiddenGuidPrinter(csPrinterName, hPrinter);

  X_ASSERT(
      !csPrinterName.IsEmpty(),
      u"Printer name is unexpectedly blank in call to OrdanUtilities::ConvertPrinterNameToRegistryKey()");
  OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__, kpszConvertToKey,
                                u"Starting with %s", OrNull(csPrinterName));
  if (!csPrinterName.IsEmpty()) {
    const int iComma = csPrinterName.Find(u',');
    if (iComma != -1) csPrinterName = csPrinterName.Left(iComma);
    csPrinterName.Replace(u'\\', u'`');
    csPrinterName.Replace(u'/', u',');
    // Names seldom hold a character spelled out below: one look, not seven.
    if (HoldsAnyOf(csPrinterName, u":*?\"<>|")) {
      csPrinterName.Replace(u":", u"&CN&");
      csPrinterName.Replace(u"*", u"&AS&");
      csPrinterName.Replace(u"?", u"&QM&");
      csPrinterName.Replace(u"\"", u"&DQ&");
      csPrinterName.Replace(u"<", u"&LT&");
      csPrinterName.Replace(u">", u"&GT&");
      csPrinterName.Replace(u"|", u"&PI&");
    }
    const int iLast = csPrinterName.GetLength() - 1;
    if (iLast >= 0) {
      const WCHAR wcLast = csPrinterName.GetAt(iLast);
      if (wcLast == u' ') {
        csPrinterName = csPrinterName.Left(iLast) + CXString(u"&SP&");
      } else if (wcLast == u'.') {
        csPrinterName = csPrinterName.Left(iLast) + CXString(u"&DT&");
      }
    }
  }
  OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__, kpszConvertToKey, u"Ending with %s",
                                OrNull(csPrinterName));
  return csPrinterName;
}

CXString ConvertPrinterNameToFilenameCompatible(const CXString& krcsPrinterName, void* hPrinter) {
  OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__, kpszConvertToFile,
                                u"Starting with %s", OrNull(krcsPrinterName));
  CXString csName = ConvertPrinterNameToRegistryKey(krcsPrinterName, hPrinter);
  MakeStringCompatibleWithFilenameCompatible(csName);
  OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__, kpszConvertToFile, u"Ending with %s",
                                OrNull(csName));
  return csName;
}

CXString GetPrinterPortNameCompatibleWithRegistryAndFiles(const CXString& krcsPortName, bool) {
  CXString csPortName = krcsPortName;
  OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__, kpszPortName, u"Starting with %s",
                                OrNull(csPortName));
  if (!csPortName.IsEmpty()) {
    const int iComma = csPortName.Find(u',');
    if (iComma != -1) csPortName = csPortName.Left(iComma);
    // An IPP URL is too long for a key or file name: its hash stands for it.
    if (csPortName.GetLength() > 30 && csPortName.Find(u".printer") != -1)
      csPortName = formatString(u"IPP_%x", Hash32::GetHash32(csPortName));
    MakeStringCompatibleWithFilenameCompatible(csPortName);
  }
  OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__, kpszPortName, u"Ending with %s",
                                OrNull(csPortName));
  return csPortName;
}

CXString GetPrinterPortsKey() { return CXString(u"PrinterPorts"); }

CXString GetZevOzeKey() { return CXString(u"Fax"); }

CXString GetZevOzePreferencesKey() { return GetZevOzeKey() + CXString(u"Preferences"); }

SIZE ConvertResolutionToDPI(int iResolutionValue) {
  switch (iResolutionValue) {
    case DataModelIds::VAL_RESOLUTION_200_X_200_DPI:
      return SIZE{200, 200};
    case DataModelIds::VAL_MS_RESOLUTION_300_X_300_X_3:
      return SIZE{300, 300};
    case DataModelIds::VAL_MS_RESOLUTION_400_X_400_X_3:
      return SIZE{400, 400};
    case DataModelIds::VAL_MS_RESOLUTION_1200_X_600_X_3:
      return SIZE{1200, 600};
    case DataModelIds::VAL_MS_RESOLUTION_1200_X_1200_X_3:
      return SIZE{1200, 1200};
    case DataModelIds::VAL_MS_RESOLUTION_1800_X_1800_X_3:
      return SIZE{1800, 1800};
    case DataModelIds::VAL_MS_RESOLUTION_2400_X_2400_X_3:
      return SIZE{2400, 2400};
    case DataModelIds::VAL_MS_RESOLUTION_400_X_200_X_3:
      return SIZE{400, 200};
    default:
      return SIZE{600, 600};
  }
}

}  // namespace OrdanUtilities
