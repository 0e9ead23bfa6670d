#pragma once
// Routines on privileges and files: switch a privilege of the process, and
// copy a file under an overwrite rule with a fall-back that replaces a file
// in use at the next restart (the old file moved aside to "<name>.old" and
// deleted then).
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API MiscRoutines {
 public:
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

  // Enables (iEnable != 0) or disables the privilege in the process's token
  // (else the thread's). True only when the privilege was changed: false
  // when it was already so, is not held, or a step failed.
  bool SetTokenPrivs(LPCWSTR pszPrivilege, int iEnable);
  // Copies a file under the rule (newer: by version resource, else by
  // last-write time); a folder is not copied here (NothingCopied). A failed
  // copy with fAtRestart falls back to CopyOnReboot.
  CopyFileStatus XCopyFile(CXString csSource, CXString csDestination, OverwriteFilesEnum eRule, bool fUnused,
                           bool fIsFolder, bool fAtRestart);
  // Moves the destination aside to "<destination>.old", copies the source in
  // its place and deletes the old file at the next restart. ReplacedAtRestart
  // at once when that replacement is already pending; eFailStatus when a step
  // fails.
  CopyFileStatus CopyOnReboot(CXString& rcsSource, CXString& rcsDestination, CopyFileStatus eFailStatus,
                              bool fCheck);
};
