#include "PlatformRoot.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace plat {

namespace {

constexpr const char* kRootVariable = "ORDAN_PLATFORM_ROOT";

std::mutex g_lock;
std::string g_root;        // last root handed out
uint64_t g_generation = 0;  // bumped whenever g_root changes

// Where the variable stood in the environment when last found. While the
// array and that entry are as they were, it is still there: a change of the
// environment replaces its entries or moves them. Under g_lock.
char** g_lastEnvironment = nullptr;
size_t g_lastIndex = 0;
const char* g_lastEntry = nullptr;
// That entry's whole text ("NAME=value") when g_root was last found to be
// its value: while the entry still reads so, one comparison tells the root
// is as it was. Under g_lock.
std::string g_rootEntry;
bool g_fRootEntry = false;

// The variable's value, or null; asked before most registry and access
// look-ups, so it is found without a walk of the whole environment when it
// stands where it stood. Caller holds g_lock.
const char* RootVariable() {
  constexpr size_t kLength = std::char_traits<char>::length(kRootVariable);
  char** const environment = environ;
  if (environment != nullptr && environment == g_lastEnvironment && g_lastEntry != nullptr &&
      environment[g_lastIndex] == g_lastEntry && std::strncmp(g_lastEntry, kRootVariable, kLength) == 0 &&
      g_lastEntry[kLength] == '=')
    return g_lastEntry + kLength + 1;
  g_lastEnvironment = environment;
  g_lastEntry = nullptr;
  g_fRootEntry = false;
  for (size_t i = 0; environment != nullptr && environment[i] != nullptr; ++i) {
    if (std::strncmp(environment[i], kRootVariable, kLength) != 0 || environment[i][kLength] != '=') continue;
    g_lastIndex = i;
    g_lastEntry = environment[i];
    return g_lastEntry + kLength + 1;
  }
  return nullptr;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  struct passwd pw;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &pw, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr)
    return found->pw_dir;
  return "/tmp";
}

// Caller holds g_lock.
std::string FromEnvironment() {
  const char* root = RootVariable();
  std::string path = (root != nullptr && root[0] != '\0') ? std::string(root)
                                                           : HomeFolder() + "/.local/state/ordan";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Whether the variable still names the last root, compared in place
// without building the path. Caller holds g_lock.
bool NamesLastRoot() {
  char** const environment = environ;
  if (g_fRootEntry && g_lastEntry != nullptr && environment != nullptr && environment == g_lastEnvironment &&
      environment[g_lastIndex] == g_lastEntry && std::strcmp(g_lastEntry, g_rootEntry.c_str()) == 0)
    return true;
  const char* root = RootVariable();
  if (root == nullptr || root[0] == '\0') return false;
  size_t length = std::strlen(root);
  while (length > 1 && root[length - 1] == '/') --length;
  if (length != g_root.size() || g_root.compare(0, length, root, length) != 0) return false;
  g_rootEntry.assign(g_lastEntry);
  g_fRootEntry = true;
  return true;
}

// Caller holds g_lock.
const std::string& Refresh() {
  std::string now = FromEnvironment();
  if (now != g_root) {
    g_fRootEntry = false;
    g_root = std::move(now);
    ++g_generation;
  }
  return g_root;
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}

}  // namespace

std::string PlatformRoot::Get() {
  std::lock_guard<std::mutex> lock(g_lock);
  if (NamesLastRoot()) return g_root;
  return Refresh();
}

void PlatformRoot::Set(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_lock);
  setenv(kRootVariable, path.c_str(), 1);
  Refresh();
}

uint64_t PlatformRoot::Generation() {
  std::lock_guard<std::mutex> lock(g_lock);
  // Asked before most registry and access look-ups.
  if (NamesLastRoot()) return g_generation;
  Refresh();
  return g_generation;
}

std::string PlatformRoot::Folder(const std::string& relative) {
  std::string path = Get();
  if (!relative.empty()) {
    if (relative.front() != '/') path += '/';
    path += relative;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return MakeFolders(path) ? path : std::string();
}

std::string HostTempFolder() {
  const char* psz = std::getenv("TMPDIR");
  return psz != nullptr && psz[0] == '/' ? std::string(psz) : std::string("/tmp");
}

}  // namespace plat
