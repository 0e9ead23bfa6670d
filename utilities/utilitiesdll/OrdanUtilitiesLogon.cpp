// Whether the user logged on again since an area of the low-rights storage
// last looked.
#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "LowRightsStorage.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "User.h"
#include "UtilitiesStaticOrder.h"

namespace {

ORDAN_STATIC_ORDER(ORDAN_ORDER_UTILITIES_NAMES) const CXString kcsLastLogonLow(u"LastLogonLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_UTILITIES_NAMES) const CXString kcsLastLogonHigh(u"LastLogonHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_UTILITIES_NAMES) const CXString kcsPrinterDriver(u"PrinterDriver");

// Both halves read as all bits set while nothing is recorded.
constexpr LONG klNotRecorded = static_cast<LONG>(0xFFFFFFFFu);

}  // namespace

bool OrdanUtilities::DidLogonTimeChange(LowRightsStorage* pLowRightsStorage, const CXString& krcsArea,
                                        bool fQueryAgain) {
  if (pLowRightsStorage == nullptr) {
    // Reported as the utilities' own source, where the function is declared.
    const ::OrdanCheck::CheckSite koSite{
        "utilities/utilitiesdll/OrdanUtilities.cpp", __PRETTY_FUNCTION__, __LINE__,
        (DebugMessageCategories::errors | (ORDAN_LIBRARY_CATEGORY) | (ORDAN_FILE_CATEGORIES)).GetMask()};
    ::OrdanCheck::Fail(::OrdanCheck::CheckKind::Assert, "(pLowRightsStorage != 0)", koSite, true,
                       u"Invalid LowRightsStorage pointer");
    return false;
  }
  if (!DriverLoadedContext().IsApplicationOrSplWow64Context()) return false;

  User oUser(OrdanUtilities::GetRegistryHiveByContext(), kcsPrinterDriver);
  FILETIME ftLogon{0, 0};
  if (!oUser.GetCurrentUserLogonTime(&ftLogon, fQueryAgain)) return false;

  FILETIME ftRecorded;
  ftRecorded.dwLowDateTime =
      static_cast<DWORD>(pLowRightsStorage->GetLongValue(krcsArea, kcsLastLogonLow, klNotRecorded));
  ftRecorded.dwHighDateTime =
      static_cast<DWORD>(pLowRightsStorage->GetLongValue(krcsArea, kcsLastLogonHigh, klNotRecorded));
  if (CompareFileTime(&ftRecorded, &ftLogon) == 0) return false;

  pLowRightsStorage->SetLongValue(krcsArea, kcsLastLogonLow, static_cast<LONG>(ftLogon.dwLowDateTime));
  pLowRightsStorage->SetLongValue(krcsArea, kcsLastLogonHigh, static_cast<LONG>(ftLogon.dwHighDateTime));
  return true;
}
