#pragma once
// The application that prints: the process's own executable, the client
// behind the hosts that print for others (the 32-bit print host, the frame
// host of modern applications, the DLL runner), its file version, the
// applications recognised by name, and the process's telemetry session id.
// Every answer is worked out again on each call; paths are lower case.
#include <string>

#include "CXString.h"
#include "ToolbaseExport.h"

struct _tagpropertykey;

class TOOLBASE_API Application {
 public:
  // The defaults the driver's property sheets stand for.
  enum ExplorerContext : DWORD {
    ADMIN_DEFAULTS_CONTEXT = 0,        // the printer's printing defaults
    USER_DEFAULTS_CONTEXT = 1,         // the user's printing preferences
    APP_DEFAULTS_CONTEXT = 2,          // an application's print dialog
    EXPLORER_APP_DEFAULTS_CONTEXT = 3  // the shell printing as an application
  };

  Application();
  virtual ~Application();

  // The process's executable, lower case, ending in ".exe" (from the module
  // path, else the command line).
  CXString GetCallingApplicationPathAndFilename() const;
  CXString GetCallingApplicationFilenameWithoutExtension() const;
  // The application or DLL that really prints, lower case; behind the frame
  // host only the hosted application's file name (its path is kept for the
  // version query).
  CXString GetCallingApplicationOrDllPathAndFilename() const;
  // Its file name, or the whole text when it names "printui.dll".
  CXString GetCallingApplicationFilename() const;
  CXString GetCallingApplicationFilenameWithoutExtensionOrSpaces() const;
  // "a.b.c.d", or empty when neither path has a version.
  CXString GetCallingApplicationOrDllVersionString() const;

  // The executable named by a module path or command line: the text lower
  // case, without double quotes and outer white space, up to and including
  // its first ".exe". False (and the processed text) without one.
  static bool ExtractExecutablePath(const CXString& krcsText, CXString& rcsPath);

  // Which defaults the property sheets opened now edit, from the printing
  // application's name and the controls of the foreground window at the
  // moment of the call. fDocumentProperties decides only the console's last
  // case (true: the administrator's defaults). The name compares exactly.
  static ExplorerContext GetDriverDefaultsContext(bool fDocumentProperties);
  static ExplorerContext GetDriverDefaultsContext(const CXString& krcsFileName, bool fDocumentProperties);

  // --- Description and package type.
  // The executable's description from its version resource (the user's
  // language, else the translation that suits the user best), else the
  // shell's product name of the executable. Empty when the file has no
  // version resource; throws ExceptionApplicationFailure for an empty path or
  // when no description can be found.
  CXString GetCallingApplicationDescription(const CXString& krcsPath) const;
  CXString GetCallingApplicationDescription() const;
  CXString GetCallingApplicationDescriptionUsingShellAPI(const CXString& krcsPath) const;
  // Empty when the shell has no such text for the path.
  std::u16string GetShellPropStringFromPath(const CXString& krcsPath, const _tagpropertykey& krKey) const;
  // "Desktop", "DesktopBridge", "UWP" or empty, from the application package
  // manifest beside the running executable. Never throws.
  CXString TryGetAppType(CXString csExecutable);
  // The first process running that executable (any letter case); 0 for none.
  DWORD GetProcessIdFromName(LPCWSTR pszExecutable);

  static bool GetApplicationNameAndVersionForJtkf(CXString& rcsName, CXString& rcsVersion);
  static bool IsCallingApplicationUniveralPrintAPP();
  static bool IsCallingApplicationModernAPP();
  static bool IsCallingApplicationTheBoundsCheckerTestApp();
  static bool IsApplicationFromAdobeAcrobatFamily(CXString csFileName);
  static bool IsApplicationMicrosoftWord(CXString csFileName);
  static bool IsApplicationFromApchaeOfficeFamily(CXString csFileName);
  static bool IsCallingApplicationUsingPhotoWizDll();
  static bool DoesApplicationNeedCustomSizeRemovedFromPrintCapabilitiesXml();
  bool IsMsBinderTempSpoolFile(CXString csPath) const;

  // A new UUID (36 lower-case characters) for the process; empty when none
  // can be made.
  static void SetAppSesssionIdForTelemetry();
  static CXString GetAppSesssionIdForTelemetry();

 private:
  // The package type the manifest text (lower case) gives the executable.
  CXString TryParseApxManifestXml(CXString csManifest, CXString csExecutable);
  friend struct ApplicationManifestAccess;

  // The client process of the 32-bit print host: the spooler's answer, else
  // the owner of the foreground window.
  static DWORD ClientProcessOfPrintHost();
  // The file name and the version string of the application path given.
  static CXString FilenameOf(const CXString& krcsPath);
  CXString VersionStringOf(const CXString& krcsPath) const;

  mutable CXString m_csHostedAppPath;
  static CXString m_csAppID;
};
