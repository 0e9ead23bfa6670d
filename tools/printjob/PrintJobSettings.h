#pragma once
// The job's settings as an application makes them: a DEVMODE session of
// the UI plug-in's driver settings interface on the job's DEVMODE, each
// setting by its attribute name, then Apply. The plug-in is the one among
// the printer driver's files; the access key is the machine's first full
// access key, the site's key for its own applications.
#include <string>
#include <vector>

#include "PlatformTypes.h"
#include "PrintJobCommandLine.h"
#include "Registry.h"

class CoreDriverUi;
class IOrdanDriverSettingsHelper;

// The DEVMODE (the printer's, through DocumentPropertiesW, when empty) with
// the settings applied; S_OK, else the result code of the refused step and
// what was refused. The UI plug-in is loaded into roPlugin before the
// DEVMODE is taken: the application holds it as long as roPlugin lives, so
// the driver's own loads of it in between find it loaded.
// A refused setting's rstrWhy reads as the interface's own words say it:
// "copies: 'abc' is not a number (1-999)". The settings are set in the
// order given, and the driver keeps the one set last: a choice a later one
// takes back to what the job had is left out, one the driver changes by
// its own rules printed as changed, one that has no effect on the printer
// printed without it; each is said in rstrNotes, a line each
// ("printjob: ...\n"). A choice a later one turns into another value is
// refused with both named.
HRESULT ApplyPrintJobSettings(const std::u16string& krPrinter, const std::vector<PrintJobSetting>& krvSettings,
                              std::vector<BYTE>& rvDevmode, std::string& rstrWhy, std::string& rstrNotes,
                              CoreDriverUi& roPlugin);
// The same in a session already open on the job's DEVMODE of the printer
// (its handle tells what its set-up leaves out), for a caller that keeps
// one session for many jobs.
HRESULT ApplyPrintJobSettingsInSession(IOrdanDriverSettingsHelper& ro, HANDLE hPrinter,
                                       const std::vector<PrintJobSetting>& krvSettings, std::string& rstrWhy,
                                       std::string& rstrNotes);

// What the DEVMODE (a file's, of another printer or an older sheet) asks of
// the choices the printer's set-up leaves out, as a choice asked with -o is
// said: a line each in rstrNotes ("printjob: FILE: stapling.helper:
// 'two-staple-left' has no effect on this printer: ..."); a secure print is
// refused (S_OK or the refusal's code, why in rstrWhy). The choices given in
// krvSettings are theirs to say. A printer whose set-up carries every choice
// opens no session.
HRESULT SayWhatTheSetUpLeavesOutOfTheDevmode(const std::u16string& krPrinter, const std::vector<BYTE>& krvDevmode,
                                             const std::string& krstrFile,
                                             const std::vector<PrintJobSetting>& krvSettings, std::string& rstrWhy,
                                             std::string& rstrNotes, CoreDriverUi& roPlugin);

// The job settings the printer offers through the interface, a line each
// with the values it takes and its default ("sides: one-sided,
// two-sided-long-edge, two-sided-short-edge (default one-sided)" or
// "kvnd-ms-copies: 1-999 (default 1)"); with fAll the interface's other
// settings follow (its helpers and aliases, the installable options), else
// a line says how to see them. A setting that has no effect on the printer
// says so on its line. S_OK, else the failed step in rstrWhy.
HRESULT DescribePrintJobSettings(const std::u16string& krPrinter, bool fAll, std::string& rstrLines,
                                 std::string& rstrWhy, CoreDriverUi& roPlugin);

// A failure of the platform's store of machine (or user) settings, its
// registry hive, said as what it is: the root, the store's file and the
// cause in words. Empty for an error that is no store's.
std::string StoreFailure(DWORD dwError, HKEY hStore = HKEY_LOCAL_MACHINE);
// Why no job could start, when the spooler's folder is not there or is no
// folder; empty otherwise.
std::string SpoolFolderFailure(DWORD dwError);
// The system's words for a result code or error number ("The printer driver
// is unknown."), with the number after them.
std::string SystemText(DWORD dwCode);
// Why the printer of the name did not open: a failing store in words, else
// a printer not known.
std::string PrinterNotOpened(const std::u16string& krPrinter, DWORD dwError);
// The system's text of a code from the printer's driver; a code that says
// one of the driver's plug-in files is damaged says so first, and names
// the file; a missing plug-in file is named instead of the code.
std::string DriverFailureText(DWORD dwCode);
