#pragma once
// Routines on processes, privileges, files and folders: find and end
// processes by executable name (only the calling user's are ended), switch a
// privilege of the process, delete and copy folders (links are removed as
// links, never entered), copy a file under an overwrite rule with a
// fall-back that replaces a file in use at the next restart (the old file
// moved aside to "<name>.old" and deleted then), start a program by its
// path, compare dotted versions, and shorten a control's text with the full
// text as its tooltip. Paths of 260 characters or more are refused.
#include <cstdint>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

struct tagTOOLINFOW;
struct _STARTUPINFOW;

class TOOLBASE_API MiscRoutines {
 public:
  enum WaitTypeEnum { NoWait = 0, WaitInputIdle = 1, WaitPrimaryThreadEnd = 2 };
  enum VersionEnum { VersionInvalid = 0, FirstIsNewer = 1, FirstIsOlder = 2, VersionsEqual = 3 };
  enum OverwriteFilesEnum { ReplaceAlways = 0, CopyPlain = 1, ReplaceIfNewer = 2, ReplaceIfNewerOrSame = 3 };
  enum CopyFileStatus {
    NothingCopied = 0,
    ReplacedAlways = 1,
    ReplaceAlwaysFailed = 2,
    CopiedPlain = 3,
    CopyPlainFailed = 4,
    ReplacedNewer = 5,
    ReplaceNewerFailed = 6,
    ReplacedNewerOrSame = 7,
    ReplaceNewerOrSameFailed = 8,
    SourceMissing = 10,
    DestinationMissing = 11,
    ReplacedAtRestart = 12
  };

  // The first process whose executable name matches (ignoring case); the
  // id of the last entry looked at otherwise.
  bool OdqFindProcess(CXString csName, DWORD& rdwProcessId);
  // Ends the calling user's processes of that name (other users' are left
  // alone; no debug privilege is asked for): 0 nothing ended, 1 ended after
  // the close request, 2 terminated. At most 49 attempts with fAll.
  int OdqKillProcess(CXString csName, DWORD dwWaitMs, bool fForce, bool fAll);
  // Posts the close message to the window when it belongs to the process.
  static BOOL TerminateAppEnum(HWND hWnd, LPARAM lProcessId);
  // Deletes the files of the folder (and its subfolders with fRecursive),
  // then the folder unless fKeepFolder. A link is removed as the link, its
  // target untouched. True when the folder is gone (or, kept, every file
  // went).
  bool DeleteDir(CXString csFolder, bool fRecursive, bool fAtRestart, bool fKeepFolder);
  // A file that opens for reading; a folder answers false.
  bool DoesThisFileExist(CXString csPath);
  bool DoesThisFileOrFolderExist(CXString csPath);
  // The special folder of a CSIDL; false, rcsPath unchanged, when unknown.
  bool GetCSIDLPath(CXString& rcsPath, int iCsidl);
  // Starts the application (a path; no search) with the command line.
  // False for a blank or too long application or a start that failed.
  bool LaunchBinary(CXString csApplication, CXString csCommandLine, WaitTypeEnum eWait, HANDLE* phProcess,
                    _STARTUPINFOW* pStartupInfo, int iHidden);
  // Copies the entries of the source folder matching the pattern into the
  // destination under the rule. Full paths throughout: the current
  // directory is left alone.
  bool XCopyFileDir(CXString csSource, CXString csDestination, CXString csPattern, bool fCreate, bool fClean,
                    OverwriteFilesEnum eRule, bool fUnused);
  // "a.b.c.d" into four 16-bit fields, most significant first; 1 to 4 parts.
  bool GetULLVersionFromStringVersion(CXString csVersion, uint64_t& rullVersion);
  VersionEnum CompareFileVersionStrings(CXString csFirst, CXString csSecond);
  // Shortens rcsText with "..." to fit the control; true when shortened,
  // then (with fFillTooltip) rcsTooltip holds the full text (mnemonics
  // stripped on request) and pToolInfo describes the tool.
  bool FormatStringToFitControlSize(HWND hParent, HWND hControl, CXString& rcsText, CXString& rcsTooltip,
                                    bool fSetText, bool fFillTooltip, tagTOOLINFOW* pToolInfo, bool fStripMnemonics);

  // Enables (iEnable != 0) or disables the privilege in the process's token
  // (else the thread's). True only when the privilege was changed: false
  // when it was already so, is not held, or a step failed.
  bool SetTokenPrivs(LPCWSTR pszPrivilege, int iEnable);
  // Asks the user (Yes / No) whether to restart Windows and, on Yes, asks
  // for the restart. Empty texts take the library's question and caption.
  void OdqRebootDlg(CXString csText, CXString csCaption);
  // True when the shell reports an executable type for the path.
  bool IsFileValidExe(CXString csPath);
  // Copies a file under the rule (newer: by version resource, else by
  // last-write time); a folder is copied through the shell and answers
  // NothingCopied. A failed
  // copy with fAtRestart falls back to CopyOnReboot.
  CopyFileStatus XCopyFile(CXString csSource, CXString csDestination, OverwriteFilesEnum eRule, bool fUnused,
                           bool fIsFolder, bool fAtRestart);
  // Moves the destination aside to "<destination>.old", copies the source in
  // its place and deletes the old file at the next restart. ReplacedAtRestart
  // at once when that replacement is already pending; eFailStatus when a step
  // fails. When the copy after the move fails, the old file is moved back.
  CopyFileStatus CopyOnReboot(CXString& rcsSource, CXString& rcsDestination, CopyFileStatus eFailStatus,
                              bool fCheck);
};
