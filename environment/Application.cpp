// Works out which program is printing and what the driver should do about it: its path, name,
// version, description, package type, and the kind of defaults window in front. Most questions
// start from the path of the current process's module, which is lowered so that later exact
// comparisons work. When that process is the print host splwow64.exe, the search moves on to its
// client and, for a framed app, to the process behind the frame. The path lookup leaves a hosted
// app's full path in m_csHostedAppPath, and the version lookup uses it afterwards, so both must
// run on the same object in that order. The defaults context is judged separately, from the file
// name and the controls found in the foreground window.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "Application.h"

#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "PlatformShell.h"
#include "ByteBuffer.h"
#include "CodePages.h"
#include "ComInit.h"
#include "PlatformVersion.h"
#include "PlatformVersionInfo.h"
#include "ShellItem.h"
#include "SimpleFile.h"
#include "UiDesktop.h"
#include "UiWindows.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "UtilitiesStaticOrder.h"
#include "WideString.h"
#include "XProcess.h"

// Static, so every Application object sees the same id. A failed SetAppSesssionIdForTelemetry()
// empties it again.
ORDAN_STATIC_ORDER(ORDAN_ORDER_APPLICATION) CXString Application::m_csAppID;

namespace {

// Without a backslash ReverseFind() gives -1, so Mid(0) returns the whole text; a bare file name
// passes through unchanged.
CXString FileNamePart(const CXString& krcsPath) { return krcsPath.Mid(krcsPath.ReverseFind(u'\\') + 1); }

// Only the last extension goes: "a.b.exe" becomes "a.b", and a name without a dot stays whole.
CXString WithoutExtension(const CXString& krcsName) {
  const int iDot = krcsName.ReverseFind(u'.');
  return iDot < 0 ? krcsName : krcsName.Left(iDot);
}

// Lower case, no double quotes, no white space at either end.
CXString Cleaned(CXString cs) {
  cs.MakeLower();
  cs.Remove(u'"');
  int iEnd = cs.GetLength();
  while (iEnd > 0 && plat::iswspace(cs.GetAt(iEnd - 1))) --iEnd;
  int iStart = 0;
  while (iStart < iEnd && plat::iswspace(cs.GetAt(iStart))) ++iStart;
  return cs.Mid(iStart, iEnd - iStart);
}

// The text up to and including the first ".exe"; false when there is none.
bool CutAtExe(const CXString& krcsText, CXString& rcsResult) {
  // Find() tells capitals apart, so the text must be lowered first, as Cleaned() does. For
  // "c:\apps\edit.exe /p a.txt" the cut falls four characters after the dot's position and leaves
  // "c:\apps\edit.exe".
  const int iExe = krcsText.Find(u".exe");
  if (iExe < 0) return false;
  rcsResult = krcsText.Left(iExe + 4);
  return true;
}

void ReturningMessage(const CXString& krcsResult) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Returning '%s'", krcsResult);
}

// The direct parent or owner is preferred, so a dialog in front leads to the window it belongs to;
// with no parent the foreground window itself is returned.
HWND OwnerWindowOfForeground() {
  HWND hForeground = GetForegroundWindow();
  HWND hParent = GetParent(hForeground);
  return hParent != nullptr ? hParent : hForeground;
}

// Carries the search through EnumChildWindows(): dwHostProcess is the process to pass over, and
// dwHosted stays 0 until a child window of another process turns up.
struct ChildSearch {
  DWORD dwHostProcess;
  DWORD dwHosted;
};

BOOL RememberForeignChild(HWND hChild, LPARAM lParam) {
  auto* pSearch = reinterpret_cast<ChildSearch*>(lParam);
  DWORD dwProcess = 0;
  GetWindowThreadProcessId(hChild, &dwProcess);
  if (dwProcess != pSearch->dwHostProcess) pSearch->dwHosted = dwProcess;
  // TRUE keeps the enumeration going, so with several foreign children the last one visited wins.
  return TRUE;
}

}  // namespace

Application::Application() = default;
Application::~Application() = default;

// On false rcsPath is still written: it then holds the whole cleaned text, which the caller can
// show in its message.
bool Application::ExtractExecutablePath(const CXString& krcsText, CXString& rcsPath) {
  const CXString csText = Cleaned(krcsText);
  if (CutAtExe(csText, rcsPath)) return true;
  rcsPath = csText;
  return false;
}

// Tries the module path first and the command line second, and the result is lower case in each
// branch. The other methods compare it with lower-case literals by Compare(), so that must stay
// so.
CXString Application::GetCallingApplicationPathAndFilename() const {
  OperatingSystem oOs;
  const CXString csModule = oOs.GetNameOfModule(nullptr, true);
  CXString csResult;
  // The platform's own programs have no extension: such a path is whole.
  if (!csModule.IsEmpty() && FileNamePart(csModule).Find(u'.') < 0) {
    csResult = Cleaned(csModule);
  } else if (!ExtractExecutablePath(csModule, csResult)) {
    LPCWSTR pszCommandLine = GetCommandLineW();
    if (!ExtractExecutablePath(CXString(pszCommandLine != nullptr ? pszCommandLine : u""), csResult))
      X_UNREACHABLE(u"The current command line, \"%s\", does not seem to include an application ending in .EXE (or .BIN)",
                    csResult);
  }
  ReturningMessage(csResult);
  return csResult;
}

CXString Application::GetCallingApplicationFilenameWithoutExtension() const {
  return WithoutExtension(FileNamePart(GetCallingApplicationPathAndFilename()));
}

// Asks the driver's own context first, from version 6.1 of the system on. An answer of 0 counts as
// unknown, and the process that owns the foreground window or its parent is taken instead.
DWORD Application::ClientProcessOfPrintHost() {
  DWORD dwClient = 0;
  if (OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 1)) dwClient = DriverLoadedContext().GetProcessIdOfCallingApplication();
  if (dwClient == 0) GetWindowThreadProcessId(OwnerWindowOfForeground(), &dwClient);
  return dwClient;
}

CXString Application::GetCallingApplicationOrDllPathAndFilename() const {
  CXString csResult = GetCallingApplicationPathAndFilename();
  CXString csName = FileNamePart(csResult);
  if (csName.Compare(u"splwow64.exe") == 0) {
    csResult = XProcess::GetProcessExecutableName(ClientProcessOfPrintHost());
    csResult.MakeLower();
    csName = FileNamePart(csResult);
    // A print host whose client again looks like the print host gives no useful name, so
    // explorer.exe stands in for it. Name and result are set together because the tests below read
    // csName and the caller gets csResult.
    if (csName.Compare(u"splwow64.exe") == 0) csName = csResult = CXString(u"explorer.exe");
    // The frame host only draws the window around an app. The app's own content is a child window
    // of another process, so the children are searched for a process id that differs from the
    // frame's; if there is none, the frame host itself is used.
    if (csName.Compare(u"applicationframehost.exe") == 0) {
      ChildSearch oSearch{0, 0};
      HWND hForeground = GetForegroundWindow();
      GetWindowThreadProcessId(hForeground, &oSearch.dwHostProcess);
      EnumChildWindows(hForeground, &RememberForeignChild, reinterpret_cast<LPARAM>(&oSearch));
      const DWORD dwOpen = oSearch.dwHosted != 0 ? oSearch.dwHosted : oSearch.dwHostProcess;
      WCHAR szPath[MAX_PATH] = {0};
      HANDLE hProcess = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, dwOpen);
      if (hProcess != nullptr) {
        // On input the count is the buffer's room in characters. If the process cannot be opened
        // or queried, szPath stays empty, and so do the name and the result.
        DWORD cch = MAX_PATH;
        QueryFullProcessImageNameW(hProcess, 0, szPath, &cch);
        CloseHandle(hProcess);
      }
      // The full path is kept here because only the bare file name is returned, and a bare name is
      // not enough for VersionStringOf() to find the file.
      m_csHostedAppPath = CXString(szPath);
      csName = FileNamePart(m_csHostedAppPath);
      csResult = csName;
    }
  }
  // For rundll32.exe the interesting part is the DLL it was told to run, so the rest of the
  // command line is returned instead of a path. The name has 12 characters and one more is
  // skipped: "rundll32.exe printui.dll,printuientry" gives "printui.dll,printuientry", while a
  // quoted runner leaves a leading blank.
  if (csName.Compare(u"rundll32.exe") == 0) {
    CXString csCommandLine(GetCommandLineW());
    csCommandLine.MakeLower();
    const int iRunner = csCommandLine.Find(u"rundll32.exe");
    // The closing quote or the blank after the runner's name goes too.
    csResult = iRunner < 0 ? csCommandLine.Mid(13) : csCommandLine.Mid(iRunner + 13);
  }
  csResult.MakeLower();
  ReturningMessage(csResult);
  return csResult;
}

CXString Application::GetCallingApplicationFilename() const {
  return FilenameOf(GetCallingApplicationOrDllPathAndFilename());
}

// A text with printui.dll in it is a command line, not a path, and may hold a printer name such as
// "\\server\queue"; cutting at the last backslash would lose the DLL name that
// GetDriverDefaultsContext() looks for. The search expects lower case.
CXString Application::FilenameOf(const CXString& krcsPath) {
  const CXString csResult = krcsPath.Find(u"printui.dll") >= 0 ? krcsPath : FileNamePart(krcsPath);
  ReturningMessage(csResult);
  return csResult;
}

CXString Application::GetCallingApplicationFilenameWithoutExtensionOrSpaces() const {
  const CXString csResult = OrdanUtilities::GetNameWithoutExtensionOrSpaces(GetCallingApplicationFilename());
  ReturningMessage(csResult);
  return csResult;
}

CXString Application::GetCallingApplicationOrDllVersionString() const {
  return VersionStringOf(GetCallingApplicationOrDllPathAndFilename());
}

// Returns an empty string when neither file yields a version. It must follow
// GetCallingApplicationOrDllPathAndFilename() on the same object for the hosted path to be
// available.
CXString Application::VersionStringOf(const CXString& kcsPath) const {
  OperatingSystem oOs;
  ULONGLONG ullVersion = 0;
  CXString csResult;
  auto Format = [&] {
    return OrdanUtilities::formatString(u"%ld.%ld.%ld.%ld", static_cast<LONG>((ullVersion >> 48) & 0xFFFF),
                                        static_cast<LONG>((ullVersion >> 32) & 0xFFFF),
                                        static_cast<LONG>((ullVersion >> 16) & 0xFFFF), static_cast<LONG>(ullVersion & 0xFFFF));
  };
  // The program's own file is read by the name it has: the name above is
  // lowered for comparing, and a lowered path through folders of capitals
  // is found only by reading every folder on the way.
  const CXString kcsModule = oOs.GetNameOfModule(nullptr, true);
  if (oOs.GetFileVersion(kcsModule.CompareNoCase(kcsPath) == 0 ? kcsModule : kcsPath, ullVersion)) {
    csResult = Format();
  } else if (!m_csHostedAppPath.IsEmpty() && oOs.GetFileVersion(m_csHostedAppPath, ullVersion)) {
    csResult = Format();
    // The hosted path is used up by one successful read, so it cannot answer a later question
    // about a different program.
    m_csHostedAppPath.Empty();
  }
  ReturningMessage(csResult);
  return csResult;
}

// Both results are emptied first, so old text never survives a failure. If the version lookup
// throws, the name is already filled in although the return is false. Only an OrdanException is
// turned into false; other exceptions pass on to the caller.
bool Application::GetApplicationNameAndVersionForJtkf(CXString& rcsName, CXString& rcsVersion) {
  rcsName.Empty();
  rcsVersion.Empty();
  try {
    Application oApplication;
    // Name and version of one look at the printing application.
    const CXString kcsPath = oApplication.GetCallingApplicationOrDllPathAndFilename();
    rcsName = FilenameOf(kcsPath);
    rcsVersion = oApplication.VersionStringOf(kcsPath);
    rcsVersion.TrimLeft();
    rcsVersion.TrimRight();
    return true;
  } catch (const OrdanException& kroException) {
    // Silent: the debug output only, nothing shown to the user.
    OrdanException::DisplayExceptionMessage(false, true, &kroException, CXString(u"environment/Application"), __LINE__,
                                            CXString(u"Application::GetApplicationNameAndVersionForJtkf"),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr, CXString(),
                                            CXString(u"An exception occurred while getting application name or version."));
    return false;
  }
}

bool Application::IsCallingApplicationUniveralPrintAPP() {
  return FileNamePart(Application().GetCallingApplicationPathAndFilename()).CompareNoCase(u"printconnectorsvc.exe") == 0;
}

// Follows the same route as GetCallingApplicationOrDllPathAndFilename() but stops at the frame
// host: the question is only whether the client is an app shown in such a frame, not which one.
// Outside splwow64.exe the answer is false at once.
bool Application::IsCallingApplicationModernAPP() {
  if (FileNamePart(Application().GetCallingApplicationPathAndFilename()).Compare(u"splwow64.exe") != 0) return false;
  CXString csClient = FileNamePart(XProcess::GetProcessExecutableName(ClientProcessOfPrintHost()));
  csClient.MakeLower();
  if (csClient.Compare(u"splwow64.exe") == 0) csClient = CXString(u"explorer.exe");
  return csClient.Compare(u"applicationframehost.exe") == 0;
}

bool Application::IsCallingApplicationTheBoundsCheckerTestApp() {
  return Application().GetCallingApplicationFilenameWithoutExtensionOrSpaces().Compare(u"testit") == 0;
}

// Expects a bare file name, since the whole text is compared; a full path gives false. The
// parameter is a copy, so lowering it does not touch the caller's string.
bool Application::IsApplicationFromAdobeAcrobatFamily(CXString csFileName) {
  csFileName.MakeLower();
  for (LPCWSTR psz : {u"acrobat.exe", u"acrord32.exe", u"acrord64.exe"})
    if (csFileName.Compare(psz) == 0) return true;
  return false;
}

bool Application::IsApplicationMicrosoftWord(CXString csFileName) { return csFileName.CompareNoCase(u"winword.exe") == 0; }

bool Application::IsApplicationFromApchaeOfficeFamily(CXString csFileName) {
  csFileName.MakeLower();
  for (LPCWSTR psz : {u"soffice.exe", u"soffice.bin", u"swriter.exe", u"scalc.exe", u"simpress.exe", u"sweb.exe", u"sdraw.exe"})
    if (csFileName.Compare(psz) == 0) return true;
  return false;
}

// Looks only at modules already loaded into the current process; it neither loads the DLL nor adds
// a reference to it.
bool Application::IsCallingApplicationUsingPhotoWizDll() { return GetModuleHandleW(u"photowiz.dll") != nullptr; }

bool Application::DoesApplicationNeedCustomSizeRemovedFromPrintCapabilitiesXml() {
  return IsCallingApplicationUsingPhotoWizDll();
}

// Both marks must occur, at any place in the path: "C:\Temp\OBD12.TMP" gives true, while
// "C:\Temp\12.TMP" gives false.
bool Application::IsMsBinderTempSpoolFile(CXString csPath) const {
  if (csPath.IsEmpty()) return false;
  csPath.MakeLower();
  return csPath.Find(u".tmp") >= 0 && csPath.Find(u"\\obd") >= 0;
}

void Application::SetAppSesssionIdForTelemetry() {
  UUID oUuid;
  char16_t* pszUuid = nullptr;
  // The three steps run in order, and any failure clears the id rather than keeping the previous
  // one.
  if (CoCreateGuid(&oUuid) != S_OK || UuidToStringW(&oUuid, &pszUuid) != 0 || pszUuid == nullptr) {
    m_csAppID.Empty();
    return;
  }
  m_csAppID = CXString(pszUuid);
  // The string was allocated by the RPC runtime and has to go back through its own free function.
  RpcStringFreeW(&pszUuid);
}

CXString Application::GetAppSesssionIdForTelemetry() { return m_csAppID; }

// ---- Driver defaults context ---------------------------------------------------

namespace {

constexpr int kaiShellViewSet[] = {2, 9, 12327, 12323, 12324, 12325};
constexpr int kaiAdminSet[] = {1145, 4507, 3014, 4629, 3003, 3223};
constexpr int kaiConsolePair[] = {9000, 9001};
constexpr int kaiUserSet[] = {3000, 3001, 4632, 4640, 4641, 3007};
constexpr int kiPrintButton = 1010;
// 520 is 512 + 8, the button states hot and focused together. The states are compared as whole
// values, so a further bit, such as pushed, matches neither this constant nor the next.
constexpr LRESULT klStateHotAndFocused = 520;
constexpr LRESULT klStateFocused = 8;

// True only if every id in the set is found. GetDlgItem() looks at direct children only, so
// callers must pass the right level: the foreground window for some sets, its first child for
// others.
template <size_t N>
bool IsSetPresent(HWND hwnd, const int (&kaiIds)[N]) {
  if (hwnd == nullptr) return false;
  for (const int iId : kaiIds)
    if (GetDlgItem(hwnd, iId) == nullptr) return false;
  return true;
}

Application::ExplorerContext Decided(Application::ExplorerContext eContext) {
  // Indexed by the enum value, so the order here must match ExplorerContext, and a new value needs
  // a name at its position.
  static const char16_t* const kapszNames[] = {u"ADMIN_DEFAULTS_CONTEXT", u"USER_DEFAULTS_CONTEXT",
                                               u"APP_DEFAULTS_CONTEXT", u"EXPLORER_APP_DEFAULTS_CONTEXT"};
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Decided this is: %s", kapszNames[eContext]);
  return eContext;
}

}  // namespace

Application::ExplorerContext Application::GetDriverDefaultsContext(bool fDocumentProperties) {
  return GetDriverDefaultsContext(Application().GetCallingApplicationFilename(), fDocumentProperties);
}

// Expects the lower-case result of GetCallingApplicationFilename(), or the command line kept whole
// for printui.dll. The first test that fits decides, so the order of the tests matters.
// fDocumentProperties counts only for mmc.exe, when none of the control sets is found.
Application::ExplorerContext Application::GetDriverDefaultsContext(const CXString& krcsFileName,
                                                                   bool fDocumentProperties) {
  const bool fConsole = krcsFileName.Compare(u"mmc.exe") == 0;
  const bool fPrinterHost = fConsole || krcsFileName.Compare(u"explorer.exe") == 0 ||
                            krcsFileName.Compare(u"printui.exe") == 0 || krcsFileName.Compare(u"cpsvc.exe") == 0 ||
                            krcsFileName.Find(u"printui.dll") >= 0;
  if (fPrinterHost) {
    const HWND hwndForeground = GetForegroundWindow();
    if (hwndForeground == nullptr) return Decided(USER_DEFAULTS_CONTEXT);
    const HWND hwndChild = GetWindow(hwndForeground, GW_CHILD);
    // The management console skips the two folder window tests. For the other hosts, either the
    // shell view's controls or a first child of class DirectUIHWND marks a folder window.
    if (!fConsole) {
      if (IsSetPresent(hwndForeground, kaiShellViewSet)) return Decided(EXPLORER_APP_DEFAULTS_CONTEXT);
      WCHAR awcClass[260] = {};
      if (hwndChild != nullptr && GetClassNameW(hwndChild, awcClass, 260) > 0 &&
          CXString(awcClass).Compare(u"DirectUIHWND") == 0)
        return Decided(EXPLORER_APP_DEFAULTS_CONTEXT);
    }
    // The administrator's set is tested ahead of the user's, both here and for ordinary programs
    // below, so a window holding both sets counts as the administrator's.
    if (IsSetPresent(hwndChild, kaiAdminSet)) return Decided(ADMIN_DEFAULTS_CONTEXT);
    if (!fConsole) return Decided(USER_DEFAULTS_CONTEXT);
    if (IsSetPresent(hwndForeground, kaiConsolePair) || IsSetPresent(hwndChild, kaiUserSet))
      return Decided(USER_DEFAULTS_CONTEXT);
    return Decided(fDocumentProperties ? ADMIN_DEFAULTS_CONTEXT : USER_DEFAULTS_CONTEXT);
  }
  if (krcsFileName.Find(u"fdprint") >= 0) return Decided(USER_DEFAULTS_CONTEXT);
  const HWND hwndForeground = GetForegroundWindow();
  const HWND hwndChild = hwndForeground != nullptr ? GetWindow(hwndForeground, GW_CHILD) : nullptr;
  // Without a foreground window or a child in it there are no controls to judge by, and an
  // ordinary program is assumed to ask for its own defaults.
  if (hwndChild == nullptr) return Decided(APP_DEFAULTS_CONTEXT);
  const HWND hwndButton = GetDlgItem(hwndChild, kiPrintButton);
  if (hwndButton != nullptr) {
    const LRESULT lState = SendMessageW(hwndButton, BM_GETSTATE, 0, 0);
    if (lState == klStateHotAndFocused) return Decided(APP_DEFAULTS_CONTEXT);
    // Focus alone does not tell how the dialog was reached, so the left mouse button decides: held
    // down gives the user defaults, released gives the application's. Any state other than the two
    // constants also gives the user defaults.
    if (lState == klStateFocused)
      return Decided((GetKeyState(VK_LBUTTON) & 0x8000) != 0 ? USER_DEFAULTS_CONTEXT : APP_DEFAULTS_CONTEXT);
    return Decided(USER_DEFAULTS_CONTEXT);
  }
  if (IsSetPresent(hwndChild, kaiAdminSet)) return Decided(ADMIN_DEFAULTS_CONTEXT);
  if (IsSetPresent(hwndChild, kaiUserSet)) return Decided(USER_DEFAULTS_CONTEXT);
  return Decided(APP_DEFAULTS_CONTEXT);
}

// ---- Description and package type -------------------------------------------------

namespace {

CXString VersionText(const BYTE* pBlock, WORD wLanguage, WORD wCodePage, const char16_t* pszName) {
  // Language and code page are each written as four hex digits: 0x0409 and 0x04B0 give
  // "\StringFileInfo\040904B0\FileDescription". The pointer returned by the query lies inside the
  // block, so nothing is freed here.
  const CXString csQuery =
      OrdanUtilities::formatString(u"\\StringFileInfo\\%04X%04X\\%s", static_cast<UINT>(wLanguage),
                                   static_cast<UINT>(wCodePage), pszName);
  LPVOID pv = nullptr;
  UINT cch = 0;
  if (!VerQueryValueW(pBlock, csQuery.GetLpcwstr(), &pv, &cch) || pv == nullptr) return CXString();
  return CXString(static_cast<LPCWSTR>(pv));
}

// The low ten bits are the primary language without the region: 0x0409 and 0x0809 both give 0x009.
constexpr WORD kwPrimaryLanguageMask = 0x3FF;

}  // namespace

CXString Application::GetCallingApplicationDescription() const {
  return GetCallingApplicationDescription(GetCallingApplicationPathAndFilename());
}

// Searches from the most to the least fitting text: the user's language and code page, then the
// best entry of the file's translation table, then the shell's product name. A file without a
// version block gives an empty string, but a block that leads to no text ends in an exception, as
// does an empty path.
CXString Application::GetCallingApplicationDescription(const CXString& krcsPath) const {
  if (krcsPath.IsEmpty())
    X_THROW(ExceptionApplicationFailure, u"PrintDriver::GetCallingApplicationDescription(): Invalid Application path");
  OperatingSystem oOs;
  const BYTE* pBlock = oOs.GetFileVersionBlock(krcsPath);
  if (pBlock == nullptr) pBlock = oOs.GetFileVersionBlock(GetCallingApplicationOrDllPathAndFilename());
  if (pBlock == nullptr) return CXString();
  const WORD wUserLanguage = oOs.GetLanguagePage();
  CXString csResult = VersionText(pBlock, wUserLanguage, oOs.GetCodePage(), u"FileDescription");
  if (!csResult.IsEmpty()) return csResult;

  LPVOID pv = nullptr;
  UINT cb = 0;
  if (!VerQueryValueW(pBlock, u"\\VarFileInfo\\Translation", &pv, &cb) || pv == nullptr || cb < 4)
    X_THROW(ExceptionApplicationFailure,
            u"PrintDriver::GetCallingApplicationDescription(): Unable to located a suitable description for %s",
            krcsPath.GetLpcwstr());
  const BYTE* pb = static_cast<const BYTE*>(pv);
  // Each entry is four bytes, low byte first, with the language in the low word and the code page
  // in the high word. Reading byte by byte needs no alignment. entry(0) is valid because fewer
  // than four bytes were refused above.
  auto entry = [pb](UINT i) { return DWORD(pb[4 * i]) | DWORD(pb[4 * i + 1]) << 8 | DWORD(pb[4 * i + 2]) << 16 | DWORD(pb[4 * i + 3]) << 24; };
  DWORD dwChoice = entry(0);
  const WORD wFirstPrimary = static_cast<WORD>(dwChoice & kwPrimaryLanguageMask);
  for (UINT i = 1; i < cb / 4; ++i) {
    const WORD wLanguage = static_cast<WORD>(entry(i) & 0xFFFF);
    const WORD wPrimary = wLanguage & kwPrimaryLanguageMask;
    // The first entry is the default and the first match replaces it. A match is the user's exact
    // language, or the same primary language if the default has a different one. For a user with
    // 0x0C07, a table of 0x0409, 0x0407 yields 0x0407; with 0x0407, 0x0807 the default 0x0407
    // stays.
    if (wLanguage == wUserLanguage ||
        (wPrimary == (wUserLanguage & kwPrimaryLanguageMask) && wPrimary != wFirstPrimary)) {
      dwChoice = entry(i);
      break;
    }
  }
  const WORD wLanguage = static_cast<WORD>(dwChoice & 0xFFFF), wCodePage = static_cast<WORD>(dwChoice >> 16);
  for (const char16_t* pszName : {u"FileDescription", u"ProductName", u"InternalName"}) {
    csResult = VersionText(pBlock, wLanguage, wCodePage, pszName);
    if (!csResult.IsEmpty()) return csResult;
  }
  csResult = GetCallingApplicationDescriptionUsingShellAPI(GetCallingApplicationPathAndFilename());
  if (csResult.IsEmpty())
    X_THROW(ExceptionApplicationFailure,
            u"PrintDriver::GetCallingApplicationDescription(): Unable to located a suitable description for %s",
            krcsPath.GetLpcwstr());
  return csResult;
}

CXString Application::GetCallingApplicationDescriptionUsingShellAPI(const CXString& krcsPath) const {
  // Each successful CoInitialize(), including S_FALSE for a thread already set up, must be paired
  // with one CoUninitialize(). A failed one, as on a thread with another threading model, must not
  // be, hence the checks below.
  const HRESULT hrInit = CoInitialize(nullptr);
  CXString csResult;
  try {
    const std::u16string str = GetShellPropStringFromPath(krcsPath, PKEY_Software_ProductName);
    csResult = CXString(str.c_str(), static_cast<int>(str.size()));
  } catch (const std::system_error&) {
    if (SUCCEEDED(hrInit)) CoUninitialize();
    X_THROW(ExceptionApplicationFailure,
            u"PrintDriver::GetCallingApplicationDescriptionUsingShellAPI(): Unable to located a suitable description "
            u"for %s",
            krcsPath.GetLpcwstr());
  }
  if (SUCCEEDED(hrInit)) CoUninitialize();
  return csResult;
}

// Returns an empty string both when the path gives no shell item and when the item lacks the
// property; the debug output tells the two apart.
std::u16string Application::GetShellPropStringFromPath(const CXString& krcsPath, const _tagpropertykey& krKey) const {
  IShellItem2* pItem = nullptr;
  if (FAILED(SHCreateItemFromParsingName(krcsPath.GetLpcwstr(), nullptr, IID_IShellItem2,
                                         reinterpret_cast<void**>(&pItem)))) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"SHCreateItemFromParsingName() failed for path '%s'",
                krcsPath.GetLpcwstr());
    return std::u16string();
  }
  LPWSTR psz = nullptr;
  std::u16string strResult;
  if (FAILED(pItem->GetString(krKey, &psz)) || psz == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"IShellItem2::GetString() failed for path '%s'",
                krcsPath.GetLpcwstr());
  } else {
    strResult = psz;
    // GetString() hands over memory that the caller must free. The text is already copied into
    // strResult at this point.
    CoTaskMemFree(psz);
  }
  pItem->Release();
  return strResult;
}

// Returns the first process whose executable name matches, ignoring case, and 0 for a null name, a
// failed snapshot or no match. The snapshot lists bare file names, so a name with a folder finds
// nothing.
DWORD Application::GetProcessIdFromName(LPCWSTR pszExecutable) {
  if (pszExecutable == nullptr) return 0;
  HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (hSnapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W oEntry{};
  // Process32FirstW() fails unless the size is set beforehand.
  oEntry.dwSize = sizeof(oEntry);
  DWORD dwProcessId = 0;
  for (BOOL fMore = Process32FirstW(hSnapshot, &oEntry); fMore; fMore = Process32NextW(hSnapshot, &oEntry)) {
    if (lstrcmpiW(oEntry.szExeFile, pszExecutable) == 0) {
      dwProcessId = oEntry.th32ProcessID;
      break;
    }
    oEntry.dwSize = sizeof(oEntry);
  }
  CloseHandle(hSnapshot);
  return dwProcessId;
}

// Needs a running process of that name, since the folder comes from its image path. "Desktop"
// means no folder or no manifest was found; an empty string means the manifest was empty, did not
// list the executable, or something threw.
CXString Application::TryGetAppType(CXString csExecutable) {
  try {
    CXString csDirectory;
    const DWORD dwProcessId = GetProcessIdFromName(csExecutable.GetLpcwstr());
    if (dwProcessId != 0) {
      HANDLE hProcess = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, dwProcessId);
      if (hProcess != nullptr) {
        WCHAR awcImage[MAX_PATH] = {};
        DWORD cch = MAX_PATH;
        if (QueryFullProcessImageNameW(hProcess, 0, awcImage, &cch)) {
          const CXString csImage(awcImage);
          const int iSlash = csImage.ReverseFind(u'\\');
          if (iSlash >= 0) csDirectory = csImage.Left(iSlash + 1);
        }
        CloseHandle(hProcess);
      }
    }
    // Without a directory there is nothing to read: never a manifest in the drive's root.
    if (csDirectory.IsEmpty()) return CXString(u"Desktop");
    const CXString csManifest = OrdanUtilities::formatString(u"%s\\%s", csDirectory.GetLpcwstr(), u"AppxManifest.xml");
    SimpleFile oFile(csManifest, SimpleFile::CEM_AS_STORED);
    if (!oFile.FileExists()) return CXString(u"Desktop");
    ByteBuffer oBytes;
    oFile.ReadTheFile(oBytes, 10485760);
    if (oBytes.getDword() == 0) return CXString();
    const std::string strBytes(reinterpret_cast<const char*>(oBytes.getLpbyte()), oBytes.getDword());
    // The first call only measures and the second converts. The length is passed explicitly, so no
    // closing null is counted. An empty file has already returned, because the function refuses a
    // length of 0.
    const int cch = MultiByteToWideChar(CP_ACP, 0, strBytes.data(), static_cast<int>(strBytes.size()), nullptr, 0);
    std::u16string strText(static_cast<size_t>(std::max(cch, 0)), u'\0');
    MultiByteToWideChar(CP_ACP, 0, strBytes.data(), static_cast<int>(strBytes.size()), strText.data(), cch);
    CXString csText(strText.c_str(), static_cast<int>(strText.size()));
    csText.MakeLower();
    return TryParseApxManifestXml(csText, csExecutable);
  } catch (...) {
    return CXString();
  }
}

// The manifest must arrive in lower case; only the two search texts are lowered here. For
// Edit.exe, a tag with executable="edit.exe" gives "DesktopBridge" if it also has the full trust
// entry point, and "UWP" if not. An empty string means no tag names the executable.
CXString Application::TryParseApxManifestXml(CXString csManifest, CXString csExecutable) {
  CXString csEntryPoint(u"EntryPoint=\"Windows.FullTrustApplication\"");
  CXString csExecutableAttribute = CXString(u"Executable=\"") + csExecutable + u"\"";
  csEntryPoint.MakeLower();
  csExecutableAttribute.MakeLower();
  CXString csRest = csManifest;
  // The blank after the word keeps the enclosing "<applications>" element from matching.
  for (int iAt = csRest.Find(u"<application "); iAt >= 0; iAt = csRest.Find(u"<application ")) {
    const int iEnd = csRest.Find(u">", iAt);
    const CXString csTag = iEnd >= 0 ? csRest.Mid(iAt, iEnd - iAt) : csRest.Mid(iAt);
    if (csTag.Find(csExecutableAttribute) >= 0)
      return CXString(csTag.Find(csEntryPoint) >= 0 ? u"DesktopBridge" : u"UWP");
    // Steps just past the "<" of the tag already checked; otherwise the next search would find the
    // same tag forever.
    csRest = csRest.Mid(iAt + 1);
  }
  return CXString();
}

#undef ORDAN_FILE_CATEGORIES
