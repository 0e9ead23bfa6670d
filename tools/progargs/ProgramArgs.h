#pragma once
// The command-line habits every program of the suite keeps, as a Linux user
// expects them: "--help" (or "-h") prints what the program does, its
// arguments and an example to standard output and ends with 0; "--version"
// prints the suite's version; a wrong argument prints why and the usage to
// standard error and ends with 2; a failure names what failed and why, in
// words, and ends with 1. An argument that starts with '-' is an option,
// never a file or folder name.
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace progargs {

struct ProgramUsage {
  const char* pszName;      // "printjob"
  const char* pszPurpose;   // what the program does, one line
  const char* pszSynopsis;  // the arguments after the name; lines after the first are indented by the caller
  const char* pszOptions;   // the options, a line each ("  --output FILE  ..."); may be null
  const char* pszExample;   // one command line a user can type
  const char* pszNotes = nullptr;  // what the options need besides, lines of their own (environment, files)
};

// The status to end with when the arguments ask for the usage or the
// version (printed to standard output), or -1 when the program goes on.
// Only the arguments before a "--" count. A program whose own option "-h"
// means something else passes fShortHelp false ("--help" and "/?" remain).
int HandleStandardArguments(const ProgramUsage& kroUsage, int argc, char** argv, bool fShortHelp = true);

void PrintUsage(const ProgramUsage& kroUsage, std::FILE* pFile);
void PrintVersion(const char* pszName, std::FILE* pFile);

// "NAME: why", then the usage, on standard error; answers 2.
int WrongUsage(const ProgramUsage& kroUsage, const std::string& krstrWhy);

// "NAME: what" on standard error; answers 1. What the system would not give
// while the program ends after it says no second line (see
// EndInOneLineWhenExhausted).
int Failure(const char* pszName, const std::string& krstrWhat);

// "-x", "--x" and "/?": an option, never an operand. "-" alone is not one.
bool IsOption(const std::string& krstrArgument);

// The first argument (of argv[1..]) that looks like an option but is none
// of krstrKnown's (space-separated names, values not counted), or empty.
// For programs whose arguments are otherwise operands only.
std::string UnknownOption(int argc, char** argv, const std::string& krstrKnown = {});
// A file the program will write, checked before it starts its work: false
// with rstrWhy "PATH: why" when it is a folder, its folder does not exist
// or it may not be written there, and when its name is empty.
bool CanWriteFile(const std::string& krstrPath, std::string& rstrWhy);
// Makes the output folder and the folders above it; false with rstrWhy
// "PATH: the output folder cannot be made (why)".
bool MakeOutputFolder(const std::string& krstrPath, std::string& rstrWhy);
// Writes the bytes as the file's whole content: through "PATH.part" renamed
// over it, so that a write that fails (a full disk) leaves the file as it
// was; a device or pipe is written straight. False with rstrWhy "PATH:
// cannot be written (why)".
bool WriteWholeFile(const std::string& krstrPath, const std::string& krstrBytes, std::string& rstrWhy);
// What a failed step says of a folder whose disk is full (less than
// kcbNearlyFull bytes left): " (the disk of FOLDER is full: ...)"; empty
// otherwise. A step's own failure does not always keep why it failed.
constexpr unsigned long long kcbNearlyFull = 1ull << 20;
std::string FullDiskNote(const std::string& krstrFolder);
// A user's text (UTF-8) in the quotes as a one-line message quotes it: a
// long one (over kcchQuotedWhole characters) by its start and its length,
// each control character (a line break, an escape) as \xHH.
constexpr size_t kcchQuotedWhole = 60;
std::string Quoted(const std::string& krstrUtf8, char cQuote);

// Makes the folder anew as the program's own, marked by the file pszMark in
// it, which the process holds until it ends: false with rstrWhy "the output
// folder holds a \"NAME\" of another" when it is there without the mark,
// "the platform NAME is in use by another run" while another process holds
// it, or "the platform NAME cannot be made (WHY)", WHY the system's reason.
// A mark there in another form (a folder laid in its place) is no refusal:
// the folder is made anew, rstrWhy saying "the platform NAME's mark
// \"MARK\" was not a file; the NAME is made anew" (else empty on success).
// The folder is made anew beside ("NAME.new-PID-XXXXXX", a name made at
// random, 0700) with its mark and the two change names in one step, the old
// one removed where it then lies: programs still at work in it go on in the
// new one, and a kill on the way leaves the name's folder marked and a
// folder beside it, which the next run clears.
bool MakeOwnFolderAnew(const std::string& krstrFolder, const char* pszMark, std::string& rstrWhy);

// The two halves of MakeOwnFolderAnew, for a run that fills the new folder
// before it takes the name: MakeOwnFolderBeside makes it beside, marked and
// held (Made() names it), refusing as MakeOwnFolderAnew refuses, while the
// old one stays as it is and is held from other runs; NameOwnFolder then
// swaps the two and removes the old one where it then lies. A new folder
// that cannot take the name is removed and the old one left as it was
// ("the platform NAME cannot take its name (WHY); the NAME is left as it
// was"). Where no folder can be made beside (a folder this run may not
// write), the folder is made anew in place at once, as MakeOwnFolderAnew
// makes it, and Made() is empty. A folder beside that never took the name
// goes when the object is let go or destroyed; one a kill left is cleared by
// the next run.
class OwnFolderBeside {
 public:
  OwnFolderBeside() = default;
  ~OwnFolderBeside();
  OwnFolderBeside(const OwnFolderBeside&) = delete;
  OwnFolderBeside& operator=(const OwnFolderBeside&) = delete;
  const std::string& Made() const { return m_strMade; }
  void LetGo();

 private:
  friend bool MakeOwnFolderBeside(const std::string&, const char*, OwnFolderBeside&, std::string&);
  friend bool NameOwnFolder(OwnFolderBeside&, std::string&);
  friend bool MakeOwnFolderAnew(const std::string&, const char*, std::string&);
  std::string m_strFolder, m_strMade;
  const char* m_pszMark = "";
  int m_fdOld = -1, m_fdHeld = -1, m_iFault = 0;
  bool m_fThere = false, m_fNoMark = false, m_fInPlaceAfter = false;
};
bool MakeOwnFolderBeside(const std::string& krstrFolder, const char* pszMark, OwnFolderBeside& ro,
                         std::string& rstrWhy);
bool NameOwnFolder(OwnFolderBeside& ro, std::string& rstrWhy);
// Whether another live process holds the folder MakeOwnFolderAnew made
// (rstrWhy then says so as MakeOwnFolderAnew would).
bool OwnFolderInUse(const std::string& krstrFolder, const char* pszMark, std::string& rstrWhy);
// Lets go of a folder MakeOwnFolderAnew made: another run may take it now.
void ReleaseOwnFolder(const std::string& krstrFolder, const char* pszMark);
// Called with each path MakeOwnFolderAnew is about to make, move or remove
// (a test ends the process there, as a kill would). Null: none.
void SetStepHookForTesting(void (*pfnBefore)(const char* pszPath));
// The hook's call, before such a step (and before each file a kept root's
// copy takes).
void Step(const std::filesystem::path& krPath);

// What the system would not give ends the program in one line, with status
// 1, wherever it is thrown and not caught (the main thread or another):
// memory (std::bad_alloc), a thread that could not start or another
// std::system_error. The part files being written are removed first, as an
// interruption removes them. Any other uncaught exception ends the program
// as before. Called first in main.
void EndInOneLineWhenExhausted(const char* pszName);

// Ctrl-C and SIGTERM, as a terminal program takes them: the process removes
// the part files it is writing, sends SIGTERM to the children it started,
// runs pfnThen (when given, on a thread of its own: it may do what a signal
// handler may not), says "NAME: interrupted" on standard error and ends by
// the signal.
void EndOnInterruption(const char* pszName, void (*pfnThen)() = nullptr);

// Ctrl-C and SIGTERM for a window program, whose own ending removes what it
// made (its browser's profile, its window-lookup socket): pfnQuit runs on a
// thread of its own and asks the program to end (it posts the main thread's
// WM_QUIT; false: not yet, asked again shortly), and main, when its loop has
// ended, says "NAME: interrupted" and returns InterruptedExit(). A program
// that has not ended 10 s after, or a second signal, ends as
// EndOnInterruption's programs do.
void QuitOnInterruption(const char* pszName, bool (*pfnQuit)());
// 128 + the signal that asked the program to end, having said so on
// standard error; 0 when none came.
int InterruptedExit();

// The same line and end for Ctrl-C and SIGTERM from the program's start,
// while its libraries still set themselves up, before main: run from the
// program's own start (PROGARGS_INTERRUPTED_FROM_THE_START, at file scope
// in the program's main file), which the dynamic loader calls before any
// library's initialisation. Main then calls EndOnInterruption.
void SayInterruptedFromTheStart(const char* pszName);
#define PROGARGS_INTERRUPTED_FROM_THE_START(NAME)                                                  \
  __attribute__((section(".preinit_array"), used)) static void (*const g_pfnInterruptedFromTheStart)() = \
      [] { ::progargs::SayInterruptedFromTheStart(NAME); }
// A part file (a host path) being written, which an interruption removes;
// and one that is gone or renamed into place. WriteWholeFile's parts are
// named here itself; the platform's (a job's, a picture's, a download's)
// reach here through plat::SetPartFileNotice, which a program sets to
// these. A path too long or a table full is not taken.
void AddInterruptionPart(const char* pszPath);
void RemoveInterruptionPart(const char* pszPath);
// A child process, which an interruption ends; and one that has ended.
void AddInterruptionChild(pid_t pid);
void RemoveInterruptionChild(pid_t pid);
// Removes the parts of the file that its writers left when they were
// killed (of processes that have ended), beside it: "PATH.part-PID-N", as
// WriteWholeFile and a picture's file name them.
void RemoveLeftParts(const std::string& krstrPath);

}  // namespace progargs
