// The sheets a job's settings saved (N-up, two-sided, no banner sheet) and
// the running total per printer and user.
#include <algorithm>
#include <memory>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "CXString.h"
#include "DriverLoadedContext.h"
#include "FileAccessControl.h"
#include "MsFeatureManager.h"
#include "OrdanUI.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PrintDriver.h"
#include "PrintJob.h"
#include "Printer.h"
#include "ResourceAccessControl.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Spooler.h"
#include "UTF8Ini.h"
#include "User.h"
#include "XDevmode.h"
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

constexpr WORD kwUserNameItem = 4;
constexpr DWORD kdwUsersFolderRights = 0x1301DF;
constexpr DWORD kdwEveryoneDeniedRight = 0x20;

bool OrdanUiEcotideExists(const CXString& krcsPath) { return GetFileAttributesW(krcsPath) != INVALID_FILE_ATTRIBUTES; }

// The folder every user's documents add to: Users may change it, Everyone
// is denied the one right above.
void OrdanUiEcotideSecureFolder(const CXString& krcsFolder) {
  CXString csUsers;
  if (!ResourceAccessControl::GetTrusteeNameFromStringSid(u"S-1-5-32-545", csUsers)) csUsers = u"Users";
  CXString csEveryone;
  if (!ResourceAccessControl::GetTrusteeNameFromStringSid(u"S-1-1-0", csEveryone)) csEveryone = u"Everyone";
  FileAccessControl oAccess(krcsFolder, true);
  oAccess.ChangeAccessRightsAndIntegrityLevel(kdwUsersFolderRights, 1, 0, csUsers.GetLpcwstr());
  oAccess.DenyAccessRights(kdwEveryoneDeniedRight, csEveryone.GetLpcwstr());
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
    case DataModelIds::VAL_PAGE_LAYOUT_2_UP: return 2;
    case DataModelIds::VAL_PAGE_LAYOUT_4_UP: return 4;
    case DataModelIds::VAL_PAGE_LAYOUT_6_UP: return 6;
    case DataModelIds::VAL_PAGE_LAYOUT_9_UP: return 9;
    case DataModelIds::VAL_PAGE_LAYOUT_16_UP: return 16;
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

bool OrdanUI::ReadEcotideJobFacts(HANDLE hPrinter, XDevmode& roXDm, LONG lPageCount, EcotideJobFacts& rFacts) {
  DEVMODEW* pDm = roXDm.GetPPublicDevmode();
  if (pDm == nullptr) return false;
  rFacts = EcotideJobFacts();
  rFacts.lPageCount = lPageCount;
  bool fFound = false;
  LONG lLower = 0;
  LONG lUpper = 0;
  AttributeBytesIndexedList oRanges;
  if (roXDm.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_RANGES), oRanges))
    oRanges.GetRangeOfIntegerValueByIndex(0, lLower, lUpper, &fFound);
  rFacts.fHasPageRange = fFound;
  rFacts.lRangeLower = lLower;
  rFacts.lRangeUpper = lUpper;
  rFacts.lPagesPerSheet = GetEcotidePagesPerSheet(
      roXDm.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT)));
  LONG lSides = pDm->dmDuplex;
  rFacts.lCopies = pDm->dmCopies;
  if (std::unique_ptr<MsFeatureManager> apoJob = MsFeatureManager::CreateJobSettingsView(hPrinter, roXDm)) {
    lSides = apoJob->GetMsFeatureCurrentDmValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, lSides);
    rFacts.lCopies = apoJob->GetMsFeatureCurrentDmValue(DataModelIds::FEAT_MS_COPIES, rFacts.lCopies);
  }
  rFacts.fTwoSided = lSides == 2 || lSides == 3;
  if (roXDm.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_COPIES_SELECTION)) == DataModelIds::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES) {
    const LONG klOverride =
        roXDm.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COPIES));
    if (klOverride != 0) rFacts.lCopies = klOverride;
  }
  rFacts.fNoBannerSheet =
      roXDm.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SHEETS)) ==
      DataModelIds::VAL_JOB_SHEETS_NONE;
  return true;
}

LONG OrdanUI::UpdateEcotideSheetsSaved(HANDLE hPrinter, DWORD dwJobId, LONG lPageCount, XDevmode& roXDm) {
  PrintJob oJob;
  const JOB_INFO_2W* kpJob = nullptr;
  if (lPageCount <= 0) {
    kpJob = reinterpret_cast<const JOB_INFO_2W*>(oJob.GetJobInfo(hPrinter, dwJobId, 2));
    if (kpJob != nullptr) lPageCount = static_cast<LONG>(kpJob->PagesPrinted + kpJob->TotalPages);
  }
  if (lPageCount <= 0) return 0;
  EcotideJobFacts oFacts;
  if (!ReadEcotideJobFacts(hPrinter, roXDm, lPageCount, oFacts)) return 0;
  const LONG klSaved = ComputeEcotideSheetsSaved(oFacts);
  CXString csPrinterKey;
  if (klSaved == 0 || !Printer(hPrinter).GetPrinterNameInStandardFormForUseAsRegKey(csPrinterKey)) return 1;
  if (DriverLoadedContext().IsSpoolerContext()) {
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationToken();
    CXString csDevmodeUser;
    roXDm.GetStringItem(kwUserNameItem, csDevmodeUser);
    CXString csSpoolerUser;
    if (kpJob == nullptr) kpJob = reinterpret_cast<const JOB_INFO_2W*>(oJob.GetJobInfo(hPrinter, dwJobId, 2));
    if (kpJob != nullptr && kpJob->pUserName != nullptr) csSpoolerUser = kpJob->pUserName;
    const CXString kcsUserKey = GetEcotideUserKey(csDevmodeUser, csSpoolerUser);
    const CXString kcsFolder =
        CXString::FormatString(u"%s\\Ecotide", PrintDriver::GetOrdanDriverDataFilePathFromHandle(hPrinter));
    if (!OrdanUiEcotideExists(kcsFolder) && CreateDirectoryW(kcsFolder, nullptr)) OrdanUiEcotideSecureFolder(kcsFolder);
    const CXString kcsIni = CXString::FormatString(u"%s\\OdqEcotide.ini", kcsFolder);
    if (!OrdanUiEcotideExists(kcsIni)) {
      HANDLE hFile = CreateFileW(kcsIni, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (hFile != INVALID_HANDLE_VALUE) CloseHandle(hFile);
    }
    if (!OrdanUiEcotideExists(kcsIni)) return 0;
    return AddEcotideSheetsToIni(kcsIni, csPrinterKey, kcsUserKey, klSaved);
  }
  User oUser;
  const CXString kcsKey = CXString::FormatString(u"Ecotide\\%s", csPrinterKey);
  const LONG klTotal = oUser.GetUserDataLongFromRegistry(kcsKey, CXString(u"SheetsSaved"), 0, false);
  oUser.StoreUserDataLongInRegistry(kcsKey, CXString(u"SheetsSaved"), false, klTotal + klSaved, false);
  return 1;
}
