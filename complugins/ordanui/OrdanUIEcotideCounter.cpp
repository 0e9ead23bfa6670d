// The sheets a job's settings saved (N-up, two-sided, no banner sheet) and
// the running total per printer and user.
#include <algorithm>

#include "CXString.h"
#include "OrdanUI.h"
#include "UTF8Ini.h"
#include "XMutex.h"

namespace {

// Whole pages over n, rounded up.
LONG OrdanUiEcotideDivideUp(LONG lValue, LONG lBy) { return (lValue + lBy - 1) / lBy; }

// True when the text holds one of the characters.
bool OrdanUiEcotideHoldsAnyOf(const CXString& krcsText, LPCWSTR kpszChars) {
  for (int i = 0; i < krcsText.GetLength(); ++i) {
    for (LPCWSTR p = kpszChars; *p != 0; ++p) {
      if (krcsText[i] == *p) return true;
    }
  }
  return false;
}

// The read-add-write is shared by every process printing to the printer.
constexpr DWORD kdwEcotideMutexStepMs = 100;
constexpr DWORD kdwEcotideMutexRetries = 99;  // about ten seconds

}  // namespace

LONG OrdanUI::ComputeEcotideSheetsSaved(const EcotideJobFacts& krFacts) {
  const LONG klCount = krFacts.lPageCount;
  if (klCount <= 0) return 0;
  LONG lPages = klCount;
  if (krFacts.fHasPageRange) {
    const LONG klUpper = std::min(std::max<LONG>(krFacts.lRangeUpper, 1), klCount);
    const LONG klLower = std::min(klCount, std::max<LONG>(krFacts.lRangeLower, 1));
    lPages = klUpper - std::min(klUpper, klLower) + 1;
  }
  LONG lSheets = lPages;
  if (krFacts.lPagesPerSheet > 1) lSheets = std::max<LONG>(1, OrdanUiEcotideDivideUp(lPages, krFacts.lPagesPerSheet));
  if (lSheets > 1 && krFacts.fTwoSided) lSheets = OrdanUiEcotideDivideUp(lSheets, 2);
  LONG lSaved = (lPages - lSheets) * krFacts.lCopies;
  if (krFacts.fNoBannerSheet) ++lSaved;
  return lSaved;
}

LONG OrdanUI::GetEcotidePagesPerSheet(LONG lPageLayoutValue) {
  switch (lPageLayoutValue) {
    case 7241: return 2;
    case 7242: return 4;
    case 7243: return 6;
    case 7244: return 9;
    case 7245: return 16;
    default: return 1;
  }
}

CXString OrdanUI::GetEcotideUserKey(const CXString& krcsDevmodeUserName, const CXString& krcsSpoolerUserName) {
  CXString csName(krcsDevmodeUserName);
  csName.TrimLeft();
  csName.TrimRight();
  // A name that would break the INI line (section or key syntax) is not a key.
  const bool kfUsable = !csName.IsEmpty() && !OrdanUiEcotideHoldsAnyOf(krcsDevmodeUserName, u"[]=\r\n");
  return kfUsable ? krcsDevmodeUserName : krcsSpoolerUserName;
}

LONG OrdanUI::AddEcotideSheetsToIni(const CXString& krcsIniPath, const CXString& krcsSection,
                                    const CXString& krcsUserKey, LONG lSaved) {
  if (lSaved <= 0) return 1;
  if (krcsUserKey.IsEmpty() || OrdanUiEcotideHoldsAnyOf(krcsUserKey, u"[]=\r\n") || OrdanUiEcotideHoldsAnyOf(krcsSection, u"[]\r\n"))
    return 0;
  XMutex oMutex(CXString(u"Global\\OdqEcotideIni"));
  if (!oMutex.WaitWithRetry(kdwEcotideMutexStepMs, kdwEcotideMutexRetries)) return 0;
  UTF8Ini oIni;
  const LONG klTotal = static_cast<LONG>(
      oIni.CustomGetPrivateProfileInt(krcsSection, krcsUserKey, 0, krcsIniPath));
  const CXString kcsValue = CXString::FormatString(u"%ld", static_cast<long>(klTotal + lSaved));
  return oIni.CustomWritePrivateProfileString(krcsSection, krcsUserKey, kcsValue, krcsIniPath) ? 1 : 0;
}
