/*
 * Starts, opens, watches, ends and lists processes behind Windows-style handles, using
 * posix_spawn, waitpid, kill and /proc. Both create calls go through Launch, which splits the
 * command line, checks the program file and spawns it. Handles to one process share a ProcessState
 * found by pid, and waits, exit codes and termination work on that state. A snapshot is filled
 * once, when it is made, and then walked by a cursor. The command-line code parses arguments for a
 * start and, in GetCommandLineW, quotes them back into one line.
 */
#include "PlatformProcessLaunch.h"
#include "PlatformExactCommandLine.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Identity.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformInternal.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformProcessInternal.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PlatformThreads.h"
#include "PlatformTokens.h"

extern char** environ;

namespace {

using plat::internal::Utf16;
using plat::internal::Utf8;

// What every handle of one process shares.
struct ProcessState {
  std::mutex lock;
  pid_t pid = 0;
  bool child = false;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  bool terminated = false;  // TerminateProcess gave the code

  // Polls without blocking and latches the result. The latch matters for a child: waitpid reaps
  // it, so its status can be had just once. An exit with 3 gives code 3, an end by signal 9 gives
  // 128 + 9 = 137, and a code set by TerminateProcess is kept over both.
  bool HasEnded() {
    std::lock_guard<std::mutex> guard(lock);
    if (ended) return true;
    if (child) {
      int status = 0;
      const pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        ended = true;
        if (!terminated) {
          if (WIFEXITED(status)) exitCode = static_cast<DWORD>(WEXITSTATUS(status));
          else if (WIFSIGNALED(status)) exitCode = 128u + static_cast<DWORD>(WTERMSIG(status));
        }
      } else if (r < 0) {
        // The child can no longer be waited for, for instance because something else in the
        // process reaped it, so its real status is lost.
        ended = true;
        if (!terminated) exitCode = 0;
      }
    } else if (kill(pid, 0) != 0 && errno == ESRCH) {
      ended = true;
      if (!terminated) exitCode = 0;
    }
    return ended;
  }
};

// A process handle or, with m_thread set, the handle of its main thread. Both watch the same
// state, so a wait on the thread handle completes when the process ends.
class ProcessObject : public plat::KernelObject {
 public:
  ProcessObject(std::shared_ptr<ProcessState> state, bool thread) : m_state(std::move(state)), m_thread(thread) {}
  bool IsWaitable() const override { return true; }
  // An ended process stays ended, so a successful wait takes nothing away and UndoAcquire has
  // nothing to give back. The timeout plays no part in this single poll.
  bool TryAcquire(DWORD, bool* pAbandoned) override {
    if (pAbandoned) *pAbandoned = false;
    return m_state->HasEnded();
  }
  void UndoAcquire(DWORD) override {}
  bool ChangesOutsideProcess() const override { return true; }
  const std::shared_ptr<ProcessState> m_state;
  const bool m_thread;
};

// The process list of one CreateToolhelp32Snapshot call. The cursor belongs to the object, not to
// the caller, so threads that walk the same handle share one position, and the lock guards it.
class SnapshotObject : public plat::KernelObject {
 public:
  bool IsWaitable() const override { return false; }
  std::vector<PROCESSENTRY32W> entries;
  size_t next = 0;
  std::mutex lock;
};

// Guards the process map and the three command-line variables below it.
std::mutex g_lock;
// Weak, so that a state lives just as long as some handle uses it; an expired entry is replaced
// when its pid is asked for again.
std::map<pid_t, std::weak_ptr<ProcessState>> g_processes;
std::u16string g_commandLineOverride;
bool g_overridden = false;
// Storage behind the pointer GetCommandLineW returns, which is why it outlives the call. It is
// filled again by later calls.
std::u16string g_commandLine;

// Gives all live handles of a pid one state. The child flag counts only when a new state is made:
// OpenProcess on a child whose first handle is still open passes false but gets the child's state,
// which goes on using waitpid.
std::shared_ptr<ProcessState> StateOf(pid_t pid, bool child) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = g_processes.find(pid);
  if (it != g_processes.end()) {
    if (auto state = it->second.lock()) return state;
  }
  auto state = std::make_shared<ProcessState>();
  state->pid = pid;
  state->child = child;
  g_processes[pid] = state;
  return state;
}

// Accepts process and thread handles alike; a caller that needs a real process handle has to test
// m_thread itself.
std::shared_ptr<ProcessObject> ProcessOf(HANDLE h) {
  auto object = std::dynamic_pointer_cast<ProcessObject>(plat::ReferenceKernelObject(h));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Looks at the four characters before end, which is exclusive, and folds ASCII capitals only: for
// "A.EXE" with end 5 the tail ".EXE" becomes ".exe" and matches.
bool EndsWithExe(const std::u16string& s, size_t end) {
  if (end < 4) return false;
  const std::u16string tail = s.substr(end - 4, 4);
  std::u16string lower;
  for (char16_t c : tail) lower += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  return lower == u".exe";
}

// The platform's argument rules: 2n backslashes before a quote are n
// backslashes and the quote toggles; 2n+1 are n and a literal quote.
std::vector<std::u16string> ParseArguments(const std::u16string& s) {
  std::vector<std::u16string> args;
  size_t i = 0;
  while (true) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i >= s.size()) break;
    // Begun before any character is seen and pushed whatever it holds, so a bare pair of quotes
    // yields an empty argument.
    std::u16string arg;
    bool quoted = false;
    while (i < s.size() && (quoted || !IsBlank(s[i]))) {
      size_t backslashes = 0;
      while (i < s.size() && s[i] == u'\\') {
        ++backslashes;
        ++i;
      }
      if (i < s.size() && s[i] == u'"') {
        arg.append(backslashes / 2, u'\\');
        // An odd count makes the quote literal: three backslashes and a quote give one backslash
        // (3 / 2) and a quote character, and the quoted state does not change.
        if (backslashes % 2) {
          arg += u'"';
        } else if (quoted && i + 1 < s.size() && s[i + 1] == u'"') {
          // Two quotes in a row inside a quoted part stand for one quote character, and the part
          // stays open: "a""b" is the single argument a"b.
          arg += u'"';
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        // Backslashes not followed by a quote are ordinary characters, so C:\dir\file needs no
        // doubling. The run may have ended at a blank or at the end of the text, hence the check
        // before taking one more character.
        arg.append(backslashes, u'\\');
        if (i < s.size() && (quoted || !IsBlank(s[i]))) arg += s[i++];
      }
    }
    args.push_back(arg);
  }
  return args;
}

// The reverse of ParseArguments for one argument. An empty argument needs quotes too, or it would
// vanish from the line.
std::u16string Quote(const std::u16string& arg) {
  if (!arg.empty() && arg.find_first_of(u" \t\"") == std::u16string::npos) return arg;
  std::u16string out = u"\"";
  size_t backslashes = 0;
  for (char16_t c : arg) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character is known. Before a quote they are doubled
    // and one more escapes the quote, so one backslash and a quote become three and a quote;
    // before anything else they stay as they are.
    out.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, u'\\');
  return out + u"\"";
}

// A block is a run of terminated strings ended by an empty one. UTF-16 entries are converted to
// UTF-8, narrow ones are taken byte for byte, and without a block the caller's own environment is
// copied.
std::vector<std::string> EnvironmentOf(LPVOID block, bool unicode) {
  std::vector<std::string> env;
  if (!block) {
    for (char** p = environ; *p; ++p) env.emplace_back(*p);
    return env;
  }
  if (unicode) {
    for (auto* p = static_cast<const char16_t*>(block); *p; p += std::char_traits<char16_t>::length(p) + 1)
      env.push_back(Utf8(p));
  } else {
    for (auto* p = static_cast<const char*>(block); *p; p += std::strlen(p) + 1) env.emplace_back(p);
  }
  return env;
}

// The program file a check judged, held open: a program of machine code
// starts from it (its descriptor's name in /proc, which the start resolves
// before its descriptors close), so a link swapped onto the way or the
// name since the judgement starts nothing else. A script starts by its
// path: its interpreter opens it by the name it is given.
class ImageOfJudged {
 public:
  explicit ImageOfJudged(const plat::JudgedFile& krJudged) : m_fd(krJudged.Open(O_PATH)) {
    struct stat st;
    // Only a regular file is kept; for anything else Fd() gives -1 and Launch refuses the start.
    if (m_fd >= 0 && (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      close(m_fd);
      m_fd = -1;
    }
    if (m_fd < 0) return;
    m_strName = "/proc/self/fd/" + std::to_string(m_fd);
    // An O_PATH descriptor cannot be read from, so the same file is opened again through its /proc
    // name to look for "#!". A file that cannot be opened for reading counts as no script.
    const int fdRead = open(m_strName.c_str(), O_RDONLY | O_CLOEXEC);
    char ach[2] = {};
    m_fScript = fdRead >= 0 && read(fdRead, ach, 2) == 2 && ach[0] == '#' && ach[1] == '!';
    if (fdRead >= 0) close(fdRead);
  }
  ~ImageOfJudged() {
    if (m_fd >= 0) close(m_fd);
  }
  ImageOfJudged(const ImageOfJudged&) = delete;
  ImageOfJudged& operator=(const ImageOfJudged&) = delete;
  int Fd() const { return m_fd; }
  // A script starts by its path, any other program from its descriptor.
  bool IsScript() const { return m_fScript; }

 private:
  int m_fd = -1;
  bool m_fScript = false;
  std::string m_strName;
};

// The common part of both create calls. Everything that can be refused is checked before the
// spawn, and the process information is written only after the spawn has succeeded.
BOOL Launch(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, DWORD dwCreationFlags, LPVOID lpEnvironment,
            LPCWSTR lpCurrentDirectory, LPPROCESS_INFORMATION pi, const plat::Identity* asUser) {
  if (!pi) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string program;
  std::vector<std::u16string> args;
  if (lpApplicationName && *lpApplicationName) {
    program = lpApplicationName;
    std::u16string ignored;
    // With an application name given, the line's first word is only what the caller typed for the
    // program: it is dropped and the rest become the arguments. A blank line leaves no arguments
    // and is no error here.
    if (lpCommandLine) plat::SplitCommandLine(lpCommandLine, ignored, args);
  } else if (!lpCommandLine || !plat::SplitCommandLine(lpCommandLine, program, args)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WCHAR full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameW(program.c_str(), MAX_PATH * 4, full, nullptr);
  // A result of the buffer's size or more means the path did not fit, so the buffer is not used
  // and the program counts as not found.
  const std::string host = n > 0 && n < MAX_PATH * 4 ? plat::ResolveHostPath(full) : std::string();
  struct stat st;
  if (host.empty() || stat(host.c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (!S_ISREG(st.st_mode) || access(host.c_str(), X_OK) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The program runs for a caller with the right to execute its file, and
  // what runs is the file judged.
  plat::JudgedFile judged;
  if (!plat::PlatformSecurity::CheckFileOpen(host, FILE_EXECUTE, false, judged)) return FALSE;
  const ImageOfJudged image(judged);
  if (image.Fd() < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The first argument is the resolved host path, not the program's name as the caller wrote it.
  std::vector<std::string> argStrings{host};
  for (const auto& a : args) argStrings.push_back(Utf8(a));
  // Pointers are collected only once argStrings is complete: a string moved by a growing vector
  // could leave its earlier data() pointer dangling. The strings must also live until posix_spawn
  // returns.
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = EnvironmentOf(lpEnvironment, (dwCreationFlags & CREATE_UNICODE_ENVIRONMENT) != 0);
  // Gets the environment strings before envp points into them, so that it may still change them.
  plat::internal::PassExactCommandLine(lpCommandLine, envStrings);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child inherits none of the caller's handles (the start-up
  // information names no others here): its standard streams are the null
  // device, or a reader of the caller's output would wait for the child,
  // and every other descriptor closes; a program of machine code keeps its
  // image's, moved to 3, to start from.
  for (int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  const std::string kstrStart = image.IsScript() ? host : std::string("/proc/self/fd/3");
  // File actions run in the order they are added. The copy to 3 has to come before the closing
  // step, which would otherwise close the image's descriptor first; closing then starts at 4 to
  // spare the copy, or at 3 for a script, which has none.
  if (!image.IsScript()) posix_spawn_file_actions_adddup2(&actions, image.Fd(), 3);
  posix_spawn_file_actions_addclosefrom_np(&actions, image.IsScript() ? 3 : 4);
  std::string folder;
  if (lpCurrentDirectory && *lpCurrentDirectory) {
    folder = plat::ResolveHostPath(lpCurrentDirectory);
    struct stat fst;
    // Checked here so that a bad folder gives ERROR_DIRECTORY; a chdir failing inside the spawn
    // would come back as a plain error number, mixed up with failures of the program itself.
    if (folder.empty() || stat(folder.c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode)) {
      posix_spawn_file_actions_destroy(&actions);
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, kstrStart.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawn returns its error number instead of setting errno.
    SetLastError(plat::internal::ErrorFromErrno(rc));
    return FALSE;
  }
  // The spawn is given no attributes and so changes no host account; the user's identity is tied
  // to the child by its pid instead.
  if (asUser) plat::RecordProcessIdentity(static_cast<DWORD>(pid), *asUser);
  auto state = StateOf(pid, true);
  pi->hProcess = plat::InsertKernelObject(std::make_shared<ProcessObject>(state, false));
  // No separate thread object stands behind this handle: it watches the process, and the thread id
  // reported is the pid.
  pi->hThread = plat::InsertKernelObject(std::make_shared<ProcessObject>(state, true));
  pi->dwProcessId = static_cast<DWORD>(pid);
  pi->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

// The calling process is asked through GetModuleFileNameW, so the name its process kind or a test
// gives it applies; other processes are named by their /proc link. Empty when the link cannot be
// read or the name does not fit.
std::u16string ExecutableOf(pid_t pid) {
  if (pid == getpid()) {
    WCHAR name[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, name, MAX_PATH * 4);
    return n > 0 && n < MAX_PATH * 4 ? std::u16string(name, n) : std::u16string();
  }
  char buffer[PATH_MAX];
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t n = readlink(link.c_str(), buffer, sizeof(buffer) - 1);
  if (n <= 0) return {};
  return plat::ToWindowsPath(std::string(buffer, static_cast<size_t>(n)));
}

DWORD CopyName(const std::u16string& name, LPWSTR buffer, DWORD size) {
  if (name.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // One place is kept for the terminator: ten characters into a buffer of five copy four, end at
  // index 4 and return 4 with ERROR_INSUFFICIENT_BUFFER.
  const size_t copied = std::min<size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), copied * sizeof(WCHAR));
  buffer[copied] = 0;
  if (copied < name.size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<DWORD>(copied);
}

}  // namespace

namespace plat {

// A quoted program ends at the next quote, or at the end of the text if there is none. False for a
// blank line and for an empty quoted program.
bool SplitCommandLine(const char16_t* pszCommandLine, std::u16string& rstrProgram,
                      std::vector<std::u16string>& rvArguments) {
  std::u16string s(pszCommandLine ? pszCommandLine : u"");
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  if (i >= s.size()) return false;
  size_t rest;
  if (s[i] == u'"') {
    const size_t close = s.find(u'"', i + 1);
    rstrProgram = s.substr(i + 1, close == std::u16string::npos ? std::u16string::npos : close - i - 1);
    rest = close == std::u16string::npos ? s.size() : close + 1;
  } else {
    size_t end = std::u16string::npos;
    // An unquoted program may hold blanks, so it runs to the first word end that follows ".exe":
    // C:\Program Files\a.exe -x gives C:\Program Files\a.exe and the argument -x. The loop
    // includes s.size() so that a program ending the line is found as well. Without any ".exe" the
    // first word is taken.
    for (size_t j = i; j <= s.size(); ++j) {
      if ((j == s.size() || IsBlank(s[j])) && EndsWithExe(s, j)) {
        end = j;
        break;
      }
    }
    if (end == std::u16string::npos) {
      end = i;
      while (end < s.size() && !IsBlank(s[end])) ++end;
    }
    rstrProgram = s.substr(i, end - i);
    rest = end;
  }
  rvArguments = ParseArguments(s.substr(rest));
  return !rstrProgram.empty();
}

void SetCommandLineForTesting(const char16_t* pszCommandLine) {
  std::lock_guard<std::mutex> guard(g_lock);
  // A flag of its own lets a test set an empty command line; null goes back to the real one.
  g_overridden = pszCommandLine != nullptr;
  g_commandLineOverride = pszCommandLine ? pszCommandLine : u"";
}

namespace internal {

bool ProcessIdOfHandle(HANDLE hProcess, DWORD& rdwProcessId) {
  // This value is the pseudo handle of the calling process and has no kernel object behind it, so
  // it is answered before the lookup.
  if (hProcess == INVALID_HANDLE_VALUE) {
    rdwProcessId = GetCurrentProcessId();
    return true;
  }
  auto object = std::dynamic_pointer_cast<ProcessObject>(ReferenceKernelObject(hProcess));
  if (!object || object->m_thread) return false;
  rdwProcessId = static_cast<DWORD>(object->m_state->pid);
  return true;
}

}  // namespace internal
}  // namespace plat

// The security attributes, the inherit flag and the start-up information have no effect. Of the
// creation flags, only the one that tells the environment block's encoding is read.
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD dwCreationFlags, LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION lpProcessInformation) {
  return Launch(lpApplicationName, lpCommandLine, dwCreationFlags, lpEnvironment, lpCurrentDirectory,
                lpProcessInformation, nullptr);
}

BOOL CreateProcessAsUserW(HANDLE hToken, LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                          LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID lpEnvironment,
                          LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW, LPPROCESS_INFORMATION lpProcessInformation) {
  plat::Identity identity;
  // Resolved before anything is started, so a handle that is no token launches nothing.
  if (!plat::IdentityOfToken(hToken, identity, nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return Launch(lpApplicationName, lpCommandLine, dwCreationFlags, lpEnvironment, lpCurrentDirectory,
                lpProcessInformation, &identity);
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  auto object = ProcessOf(hProcess);
  if (!object || !lpExitCode) {
    if (object) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Refreshes the code, which nothing else updates when a process ends by itself. HasEnded takes
  // the same non-recursive lock, so it has to run before the lock is taken here. A running process
  // reports STILL_ACTIVE.
  object->m_state->HasEnded();
  std::lock_guard<std::mutex> guard(object->m_state->lock);
  *lpExitCode = object->m_state->exitCode;
  return TRUE;
}

// Does not wait: any process handle counts as idle at once, and the timeout is ignored.
DWORD WaitForInputIdle(HANDLE hProcess, DWORD) {
  auto object = ProcessOf(hProcess);
  if (!object || object->m_thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return 0;
}

// The access rights and the inherit flag are ignored. Existence is judged by the pid's folder in
// /proc, and the state is asked for as a non-child, since the caller may not be the parent.
HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId) {
  const std::string proc = "/proc/" + std::to_string(dwProcessId);
  struct stat st;
  if (dwProcessId == 0 || stat(proc.c_str(), &st) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return plat::InsertKernelObject(std::make_shared<ProcessObject>(StateOf(static_cast<pid_t>(dwProcessId), false), false));
}

DWORD GetProcessId(HANDLE Process) {
  DWORD pid = 0;
  if (!plat::internal::ProcessIdOfHandle(Process, pid)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return pid;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  auto object = ProcessOf(hProcess);
  if (!object) return FALSE;
  {
    std::lock_guard<std::mutex> guard(object->m_state->lock);
    if (object->m_state->ended) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // Set before the signal goes out: another thread's HasEnded may reap the child right after the
    // kill, and would otherwise replace the caller's code with 137.
    object->m_state->terminated = true;
    object->m_state->exitCode = uExitCode;
  }
  if (kill(object->m_state->pid, SIGKILL) != 0) {
    SetLastError(plat::internal::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// The module argument is ignored; the answer is the process's executable.
DWORD GetModuleFileNameExW(HANDLE hProcess, HMODULE, LPWSTR lpFilename, DWORD nSize) {
  DWORD pid = 0;
  if (!plat::internal::ProcessIdOfHandle(hProcess, pid)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return CopyName(ExecutableOf(static_cast<pid_t>(pid)), lpFilename, nSize);
}

BOOL QueryFullProcessImageNameW(HANDLE hProcess, DWORD, LPWSTR lpExeName, PDWORD lpdwSize) {
  DWORD pid = 0;
  if (!lpdwSize || !plat::internal::ProcessIdOfHandle(hProcess, pid)) {
    SetLastError(lpdwSize ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string name = ExecutableOf(static_cast<pid_t>(pid));
  if (name.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The size counts the terminator on the way in but not on the way out: a name of ten characters
  // needs 11 and reports 10. A name that does not fit is refused, not cut as in
  // GetModuleFileNameExW.
  if (!lpExeName || *lpdwSize <= name.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(lpExeName, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *lpdwSize = static_cast<DWORD>(name.size());
  return TRUE;
}

// The root a process was started under, from its environment: empty when
// the environment cannot be read (another account's process) or names none.
static std::string RootOfProcess(const std::string& pid) {
  const std::string env = plat::internal::ReadKernelFile("/proc/" + pid + "/environ");
  static constexpr char kVariable[] = "ORDAN_PLATFORM_ROOT=";
  for (size_t at = 0; at < env.size();) {
    // The last entry may lack its terminator; find then gives npos, and min brings it back to the
    // end of the text.
    const size_t end = std::min(env.find('\0', at), env.size());
    if (env.compare(at, sizeof(kVariable) - 1, kVariable) == 0) {
      std::string root = env.substr(at + sizeof(kVariable) - 1, end - at - (sizeof(kVariable) - 1));
      while (root.size() > 1 && root.back() == '/') root.pop_back();
      return root;
    }
    at = end + 1;
  }
  return std::string();
}

// Whether a process's root (relative to its folder when not absolute) is
// the folder `own` names: one root may be written in several ways.
static bool SameFolder(const std::string& root, const std::string& pid, const std::string& own) {
  // The root must not be empty, as its first character is read; the caller tests that first.
  std::string path = root;
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    const ssize_t n = readlink(("/proc/" + pid + "/cwd").c_str(), cwd, sizeof(cwd) - 1);
    if (n <= 0) return false;
    path = std::string(cwd, static_cast<size_t>(n)) + "/" + path;
  }
  char a[PATH_MAX], b[PATH_MAX];
  // Both folders must exist, since realpath fails on a missing one and the answer is then false.
  return realpath(path.c_str(), a) != nullptr && realpath(own.c_str(), b) != nullptr && std::strcmp(a, b) == 0;
}

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD) {
  if ((dwFlags & TH32CS_SNAPPROCESS) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<SnapshotObject>();
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir("/proc"), closedir);
  if (!dir) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  const std::string ownRoot = plat::PlatformRoot::Get();
  while (struct dirent* e = readdir(dir.get())) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    // Only names that are numbers throughout are processes; others in /proc, such as "self", are
    // passed over.
    if (!end || *end != 0 || pid <= 0) continue;
    // A root is a machine of its own: a process started under another root
    // is another machine's, neither listed nor found by name here.
    if (pid != static_cast<long>(getpid())) {
      const std::string root = RootOfProcess(e->d_name);
      // A process whose root is unknown stays listed. The plain comparison comes first and spares
      // the path lookups when both roots are written alike.
      if (!root.empty() && root != ownRoot && !SameFolder(root, e->d_name, ownRoot)) continue;
    }
    // A process may end between readdir and the read: it is then left out.
    const std::string stat = plat::internal::ReadKernelFile("/proc/" + std::string(e->d_name) + "/stat");
    // The command's name may itself hold parentheses, so it runs from the first opening to the
    // last closing one: in "12 (a) b) S 1" it is "a) b", and the state starts two characters after
    // the last parenthesis.
    const size_t close = stat.rfind(')');
    const size_t open = stat.find('(');
    if (close == std::string::npos || open == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    long ppid = 0;
    fields >> state >> ppid;
    // A process that has ended but is not yet reaped no longer runs.
    if (state == "Z" || state == "X") continue;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    entry.th32ProcessID = static_cast<DWORD>(pid);
    entry.th32ParentProcessID = static_cast<DWORD>(ppid);
    entry.cntThreads = 1;
    std::u16string name = ExecutableOf(static_cast<pid_t>(pid));
    const size_t slash = name.find_last_of(u'\\');
    // Without a readable executable link, the kernel's own command name stands in. When the path
    // has no backslash, npos + 1 wraps to 0 and the whole name is kept.
    name = name.empty() ? Utf16(stat.substr(open + 1, close - open - 1)) : name.substr(slash + 1);
    name.resize(std::min<size_t>(name.size(), MAX_PATH - 1));
    std::memcpy(entry.szExeFile, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    snapshot->entries.push_back(entry);
  }
  dir.reset();
  HANDLE h = plat::InsertKernelObject(snapshot);
  return h ? h : INVALID_HANDLE_VALUE;
}

// The caller must set dwSize before each call. Asking for the first entry rewinds the shared
// cursor, so a snapshot can be walked again; past the end the error is ERROR_NO_MORE_FILES.
static BOOL SnapshotEntry(HANDLE hSnapshot, LPPROCESSENTRY32W lppe, bool first) {
  auto snapshot = std::dynamic_pointer_cast<SnapshotObject>(plat::ReferenceKernelObject(hSnapshot));
  if (!snapshot || !lppe || lppe->dwSize < sizeof(PROCESSENTRY32W)) {
    SetLastError(snapshot ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(snapshot->lock);
  if (first) snapshot->next = 0;
  if (snapshot->next >= snapshot->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *lppe = snapshot->entries[snapshot->next++];
  return TRUE;
}

BOOL Process32FirstW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe) { return SnapshotEntry(hSnapshot, lppe, true); }
BOOL Process32NextW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe) { return SnapshotEntry(hSnapshot, lppe, false); }

// Tries three sources in turn: a test's override, the exact line handed over by the starting
// process, and a line rebuilt from /proc. The rebuilt one has the same arguments but not
// necessarily the original quoting or spacing.
LPWSTR GetCommandLineW() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_overridden) {
    g_commandLine = g_commandLineOverride;
    return g_commandLine.data();
  }
  if (plat::internal::ReceivedExactCommandLine(g_commandLine)) return g_commandLine.data();
  const std::string raw = plat::internal::ReadKernelFile("/proc/self/cmdline");
  std::vector<std::string> args;
  for (size_t i = 0; i < raw.size();) {
    const size_t z = raw.find('\0', i);
    args.push_back(raw.substr(i, z == std::string::npos ? std::string::npos : z - i));
    i = z == std::string::npos ? raw.size() : z + 1;
  }
  WCHAR name[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, name, MAX_PATH * 4);
  std::u16string line = Quote(n > 0 && n < MAX_PATH * 4 ? std::u16string(name, n) : std::u16string(u"program"));
  // Starts at 1 because the executable's own path, already in the line, takes the place of the
  // first argument.
  for (size_t i = 1; i < args.size(); ++i) line += u" " + Quote(Utf16(args[i]));
  g_commandLine = line;
  return g_commandLine.data();
}
