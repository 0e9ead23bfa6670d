// The UI plug-in's start-of-document check of the print-warning feature: a
// colour job printed from the viewer's version 9 through the PostScript
// driver, while the viewer's print preference is not set, warns the user.
#include "Application.h"
#include "DriverCallScope.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUIPrompts.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "PrintWarningVerticalFeature.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "XDevmode.h"

namespace {

constexpr ULONGLONG kullReaderCheckPdlMask = 0x807C0;
constexpr ULONGLONG kullPostScriptDriverBit = 0x200;
constexpr WORD kwPrivateItemProgram = 2;

bool IsAllDigits(const CXString& krcs) {
  if (krcs.IsEmpty()) return false;
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs[i] < u'0' || krcs[i] > u'9') return false;
  return true;
}

// A job the warning may concern: the viewer's, of a colour product, through
// the PostScript driver.
bool MayConcernTheReader(const PrintWarningVerticalFeature::ReaderJobFacts& krFacts) {
  // All three facts must hold; each starts from what could be read, so a fact that is missing
  // means no warning.
  return krFacts.fColorProduct && krFacts.csProgram.Compare(u"acrord32.exe") == 0 && krFacts.fPostScriptDriver;
}

}  // namespace

// Collects the facts of the job and leaves the decision to CheckReaderFacts. True lets the job go
// on, and each early return gives true: a job is stopped only by the user's answer in the dialog.
bool PrintWarningVerticalFeature::CheckForAcrobatReaderSettingsIssue(HANDLE hDcOrPrinter, void*,
                                                                     XDevmode& roJobPrivate, bool fInteractive) {
  X_ASSERT(m_hPrinter != 0, u"ERROR: Printer handle not initialized before calling a member that depends on it!");
  if (!fInteractive) return true;
  // Without a device context the printer handle takes its place as the key to the job data.
  const HANDLE hKey = hDcOrPrinter == INVALID_HANDLE_VALUE ? m_hPrinter : hDcOrPrinter;
  const bool kfPrinter = m_hPrinter != nullptr && m_hPrinter != INVALID_HANDLE_VALUE;
  const ULONGLONG kullCapability = kfPrinter ? CallDriverCapability(m_hPrinter, kullReaderCheckPdlMask) : 0;
  {
    VirtualizedPDevJobDataMgr oJobData(hKey, m_hPrinter, 0, kullCapability);
    LONG lSideJob = 0;
    // A marker that cannot be read ends the check just as a nonzero one does, so the user is asked
    // only about a job known to be no side job.
    if (!oJobData.GetPDevItemViaVirtualizedPDev(DWORD(11), lSideJob) || lSideJob != 0) return true;
  }
  ReaderJobFacts oFacts;
  CXString csColor;
  oFacts.fColorProduct = m_apoProductData && m_apoProductData->GetInfo(ProductData::PD_COLOR_CAPABLE, csColor) &&
                         csColor.Compare(u"Color") == 0;
  if (roJobPrivate.InitializeMapOnFirstUse()) roJobPrivate.GetStringItem(kwPrivateItemProgram, oFacts.csProgram);
  oFacts.fPostScriptDriver =
      kfPrinter && (CallDriverCapability(m_hPrinter, kullPostScriptDriverBit) & kullPostScriptDriverBit) != 0;
  // The program's version file is read only for a job it can matter to.
  if (MayConcernTheReader(oFacts)) oFacts.csProgramVersion = Application().GetCallingApplicationOrDllVersionString();
  return CheckReaderFacts(oFacts);
}

bool PrintWarningVerticalFeature::CheckReaderFacts(const ReaderJobFacts& krFacts) {
  if (!MayConcernTheReader(krFacts)) return true;
  User oUser;
  // A nonzero stored preference silences the warning. The store after the dialog writes 1 under
  // the same two names, so a user who chose that is not asked again.
  if (oUser.GetUserDataLongFromRegistry(m_csAdobeReaderWarningValueName, m_csSettingsPreferenceValueName, 0, true) != 0)
    return true;
  const std::vector<CXString> kvParts = krFacts.csProgramVersion.Tokenize(u'.');
  // At least three parts are needed: "9.5.0" goes on, while "9.5" and an empty version end here
  // without a warning.
  if (kvParts.size() < 3) return true;
  if (kvParts[0].Compare(u"10") == 0 || kvParts[0].Compare(u"11") == 0) {
    // Versions 10 and 11 are only noted, "10.1.4" as "10.1", and never reach the dialog.
    m_csReaderVersion.Format(u"%s.%s", kvParts[0].GetLpcwstr(), kvParts[1].GetLpcwstr());
    return true;
  }
  if (kvParts[0].Compare(u"9") != 0) return true;
  // Only a version of digits names a registry path.
  if (!IsAllDigits(kvParts[1])) return true;
  m_csReaderVersion.Format(u"9.%s", kvParts[1].GetLpcwstr());
  {
    CXString csPath;
    csPath.Format(u"Software\\Adobe\\Acrobat Reader\\%s\\Originals", m_csReaderVersion.GetLpcwstr());
    RegistryKey oRoot(Hkey_Current_User);
    std::unique_ptr<RegistryKey> apoKey;
    LONG lStatus = 0;
    // The value's presence alone counts, not its content. A key that does not open is treated like
    // a missing value and leads on to the warning.
    if (RegistryKey::OpenRegistryKey(apoKey, oRoot, csPath, 0x20019, lStatus) && apoKey &&
        apoKey->DoesValueExist(CXString(u"sPrinterSpace")))
      return true;
  }
  if (m_hPrinter != nullptr) TextResourceLoader::Initialize(m_hPrinter, false);
  // The two answers are independent: the first, when nonzero, stops the job; the second stores the
  // preference, even if the job is then stopped. A dialog that returns false stops the job and
  // stores nothing.
  uint8_t abAnswers[2] = {0, 0};
  if (!LaunchAcrobatReaderWarningDlg(m_hPrinter, TextResourceLoader::GetInstance(), abAnswers)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"PrintWarningVerticalFeature: Job CANCELED by user.");
    return false;
  }
  if (abAnswers[1] != 0)
    oUser.StoreUserDataLongInRegistry(m_csAdobeReaderWarningValueName, m_csSettingsPreferenceValueName, false, 1, true);
  return abAnswers[0] == 0;
}
